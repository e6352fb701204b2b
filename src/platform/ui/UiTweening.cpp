/*
 * Adapts UI elements to the generic tween functions. Each starter builds a getter and setter pair
 * around a reference to the element, adds a target made of a key and a liveness check, and hands
 * both to the engine's tween system. Kill and IsTweening rebuild the same key from the object, so
 * no handle has to be kept to find its tweens.
 */
#include "platform/ui/UiTweening.h"

namespace cvx::UiTweening {

namespace {
TweenKey KeyOf(const EngineObject& o) {
    const ObjectHandle h = o.handle();
    // Slot in the upper half, generation in the lower: slot 1 with generation 2 gives 4294967298.
    // A reused slot with a new generation therefore gets a different key.
    return (static_cast<TweenKey>(h.slot) << 32) | h.generation;
}

TweenSystem& Tweens() { return Engine::Instance().tweens(); }

Vec2Property AnchoredPosition(RectTransform& rt) {
    // The lambdas hold the reference by value because they outlive this call; the parameter itself
    // must not be captured.
    Ref<RectTransform> r(&rt);
    return {[r] { return r ? r->anchoredPosition() : Vec2{}; }, [r](Vec2 v) {
                if (r) r->setAnchoredPosition(v);
            }};
}
}  // namespace

TweenTarget TargetOf(const EngineObject& object) {
    const ObjectHandle h = object.handle();
    // The check captures the handle, not the object, so it can still be asked after the object is
    // destroyed.
    return {KeyOf(object), [h] { return ObjectRegistry::Resolve(h) != nullptr; }};
}

TweenHandle AnchorPos(RectTransform& rt, Vec2 to, float duration, TweenOptions options) {
    return MoveAnchored(Tweens(), TargetOf(rt), AnchoredPosition(rt), to, duration, std::move(options));
}

TweenHandle AnchorPosX(RectTransform& rt, float x, float duration, TweenOptions options) {
    // Uses the same two-axis property as AnchorPos; only the x target is passed on.
    return MoveAnchoredX(Tweens(), TargetOf(rt), AnchoredPosition(rt), x, duration, std::move(options));
}

TweenHandle SizeDelta(RectTransform& rt, Vec2 to, float duration, TweenOptions options) {
    Ref<RectTransform> r(&rt);
    return ResizeTo(Tweens(), TargetOf(rt),
                    {[r] { return r ? r->sizeDelta() : Vec2{}; }, [r](Vec2 v) {
                         if (r) r->setSizeDelta(v);
                     }},
                    to, duration, std::move(options));
}

namespace {
Vec2Property LocalScale(RectTransform& rt) {
    Ref<RectTransform> r(&rt);
    // The fallback for a destroyed element is unit scale, not the zero used for positions and
    // sizes.
    return {[r] { return r ? r->localScale() : Vec2{1, 1}; }, [r](Vec2 v) {
                if (r) r->setLocalScale(v);
            }};
}
}  // namespace

TweenHandle Scale(RectTransform& rt, Vec2 to, float duration, TweenOptions options) {
    return ScaleTo(Tweens(), TargetOf(rt), LocalScale(rt), to, duration, std::move(options));
}

TweenHandle PunchScale(RectTransform& rt, Vec2 punch, float duration, int vibrato, float elasticity,
                       TweenOptions options) {
    // The qualifier names the function of the enclosing namespace, not this one of the same name.
    return cvx::PunchScale(Tweens(), TargetOf(rt), LocalScale(rt), punch, duration, vibrato, elasticity,
                           std::move(options));
}

TweenHandle Fade(CanvasGroup& group, float to, float duration, TweenOptions options) {
    Ref<CanvasGroup> g(&group);
    // The key comes from the canvas group, so Kill must be given that group; its RectTransform is
    // a different object with its own key.
    return FadeTo(Tweens(), TargetOf(group),
                  {[g] { return g ? g->alpha() : 0.0f; }, [g](float a) {
                       if (g) g->setAlpha(a);
                   }},
                  to, duration, std::move(options));
}

TweenHandle Fade(Graphic& graphic, float to, float duration, TweenOptions options) {
    Ref<Graphic> gr(&graphic);
    return FadeTo(Tweens(), TargetOf(graphic),
                  {[gr] { return gr ? gr->color().a : 0.0f; }, [gr](float a) {
                       if (gr) gr->setAlpha(a);
                   }},
                  to, duration, std::move(options));
}

int Kill(const EngineObject& object, bool complete) { return Tweens().KillAll(KeyOf(object), complete); }

bool IsTweening(const EngineObject& object) { return Tweens().IsTweening(KeyOf(object)); }

}  // namespace cvx::UiTweening
