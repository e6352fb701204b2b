/*
 * Supplies the scene pieces and the measuring tools that UI tests share. A test makes a canvas,
 * hangs boxes and images from the RectTransform it gets back, and, where it needs input, injects
 * events through the event system and runs frames. The recorders are components placed on those
 * objects; they write through Log into one journal, so the order of events across several objects
 * can be compared. WorldRect and the Expect helpers then check where things ended up.
 */
#pragma once
// UI tests: a fresh engine on the manual clock, a 1920×1080 screen at 96 dpi,
// helpers that build canvases and rectangles, and handler components that
// write the events they hear into the journal ("tag.Down", ...).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace cvx::test {

class UiTest : public EngineTest {
public:
    // A child whose pivot and anchors sit at the parent's lower-left corner:
    // under a canvas at scale 1, `screen` is where it lands on the screen.
    static RectTransform* MakeBox(RectTransform* parent, const std::string& name, Rect box) {
        auto* rt = parent->gameObject().CreateChild(name)->AddComponent<RectTransform>();
        // With both anchors on one point the size delta is the full size, and with the pivot at
        // the lower left the anchored position is that corner: {100, 100, 200, 20} spans 100 to
        // 300 across.
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition(box.min());
        rt->setSizeDelta(box.size());
        return rt;
    }

    static Image* MakeImage(RectTransform* parent, const std::string& name, Rect box) {
        // The image sits on the box's own object, so its rectTransform() is the box and can be the
        // parent of further boxes.
        return MakeBox(parent, name, box)->gameObject().AddComponent<Image>();
    }

protected:
    UiTest() { Screen::Set(1920, 1080, 96); }
    // The screen is set through a static call and outlives the test, so it is put back for
    // whichever test runs next, even if this one changed it.
    ~UiTest() override { Screen::Set(1920, 1080, 96); }

    // A top-level canvas over the 1920×1080 screen, scale 1: its local
    // space is the screen shifted to its centre.
    RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = engine().activeScene().CreateGameObject(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->setSortingOrder(sortingOrder);
        // The RectTransform is returned, not the Canvas, because that is what MakeBox and
        // MakeImage take as a parent.
        return rt;
    }

    EventSystem* MakeEventSystem() {
        return engine().activeScene().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }
};

inline void Log(const std::string& tag, const char* what) { Journal().push_back(tag + "." + what); }

struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler {
    explicit PressRecorder(std::string t) : tag(std::move(t)) {}
    void OnPointerDown(PointerEventData&) override { Log(tag, "Down"); }
    void OnPointerUp(PointerEventData&) override { Log(tag, "Up"); }
    std::string tag;
};

// Besides the journal entry it keeps the details of the latest click, copied out of the event;
// each click overwrites them. A lastClickCount of 0 means that no click has come yet.
struct ClickRecorder : Component, IPointerClickHandler {
    explicit ClickRecorder(std::string t) : tag(std::move(t)) {}
    void OnPointerClick(PointerEventData& e) override {
        Log(tag, "Click");
        lastClickCount = e.clickCount;
        lastButton = e.button;
    }
    std::string tag;
    int lastClickCount = 0;
    PointerButton lastButton = PointerButton::Left;
};

struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    explicit DragRecorder(std::string t) : tag(std::move(t)) {}
    void OnBeginDrag(PointerEventData&) override { Log(tag, "BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Log(tag, "Drag");
        // Updated by drags alone, so after the end of a drag it still holds the last position
        // dragged to.
        lastPosition = e.position;
    }
    void OnEndDrag(PointerEventData&) override { Log(tag, "EndDrag"); }
    std::string tag;
    Vec2 lastPosition;
};

struct DropRecorder : Component, IDropHandler {
    explicit DropRecorder(std::string t) : tag(std::move(t)) {}
    void OnDrop(PointerEventData&) override { Log(tag, "Drop"); }
    std::string tag;
};

struct HoverRecorder : Component, IPointerEnterHandler, IPointerExitHandler, IPointerMoveHandler {
    // Moves are journaled on request, so by default a test can compare Enter and Exit entries
    // without listing the moves between them.
    explicit HoverRecorder(std::string t, bool moves = false) : tag(std::move(t)), logMoves(moves) {}
    void OnPointerEnter(PointerEventData&) override { Log(tag, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Log(tag, "Exit"); }
    void OnPointerMove(PointerEventData&) override {
        if (logMoves) Log(tag, "Move");
    }
    std::string tag;
    bool logMoves;
};

// The tolerance holds for each axis on its own, not for the distance between the points.
inline void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Compares the corner and the size, so the far edges, being sums of the two, may be off by up to
// twice the tolerance.
inline void ExpectRectNear(Rect actual, Rect expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// The screen-aligned rectangle a rectangle covers.
inline Rect WorldRect(const RectTransform& rt) {
    Vec2 c[4];
    rt.GetWorldCorners(c);
    // Starts from a real corner rather than from zero, which would stretch the result to the
    // origin. All four corners are compared because a turned or mirrored rectangle may have its
    // lowest x or y at any of them.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

// False for NaN and for both infinities, so it catches 0 / 0 as well as 1 / 0.
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Finite(Rect r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height); }

}  // namespace cvx::test
