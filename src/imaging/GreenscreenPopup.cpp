/*
 * Runs the background list, the key tolerance and the picking of the key colour for one shared
 * set-up. Clicks on cells, TurnOff, imports and frame range changes lead to ChangeBackground,
 * which tells the set-up first and then brings the toggles and the scroll position in line.
 * Tolerance and key colour take another way: they are written straight into AppData's detection
 * settings, and Hide saves them. Show supplies the set-up and moves the range listener over to it.
 * Picking a colour spans several frames, from PickGreenscreenColor through a tap on the
 * full-screen button to PickColorCR.
 */
#include "imaging/GreenscreenPopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/AlphaDetectionSettings.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/os/FilePicker.h"
#include "platform/os/GalleryImages.h"
#include "platform/os/Log.h"
#include "platform/render/RenderSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTweening.h"

namespace cvx {

namespace {
constexpr float CELL_MARGIN = 10;
}

void GreenscreenPopup::Awake() { Bind(); }

void GreenscreenPopup::OnDestroy() { Unlisten(); }

void GreenscreenPopup::Bind() {
    // Also from Show: a pop-up built outside a scene build wakes before its
    // references are set.
    if (!m_bound && _backgroundsContent) {
        // Bind runs again on every Show with a set-up; without this flag each button would gain a
        // second callback and one click would act twice.
        m_bound = true;
        if (_fullscreenPickColorButton) _fullscreenPickColorButton->gameObject().SetActive(false);
        if (_offButton) _offButton->onClick().Add([this] { TurnOff(); });
        if (_selectCustomBackgroundButton) _selectCustomBackgroundButton->onClick().Add([this] { AddCustomBackground(); });
        if (_greenscreenColorButton) _greenscreenColorButton->onClick().Add([this] { PickGreenscreenColor(); });
        if (_fullscreenPickColorButton) _fullscreenPickColorButton->onClick().Add([this] { OnColorPicked(); });
        if (_questionButton) _questionButton->onClick().Add([this] { ShowIntro(); });
        if (_toleranceSlider) {
            _toleranceSlider->setMinValue(AlphaDetectionSettings::MIN_TOLERANCE);
            _toleranceSlider->setMaxValue(AlphaDetectionSettings::MAX_TOLERANCE);
            _toleranceSlider->onValueChanged.Add([this](float v) { OnToleranceChanged(v); });
        }
    }
    // Has its own flag because it also needs the cell template, which may be set later than the
    // content. AddCell puts each cell at index 1, so built-ins A, B, C end up in the list as C, B,
    // A.
    if (!m_builtInAdded && _backgroundsContent && _cellTemplate) {
        m_builtInAdded = true;
        for (const BackgroundImageDef& def : GreenscreenBackgroundProvider::instance().backgrounds()) AddCell(def);
    }
}

IColorPickHost* GreenscreenPopup::host() const { return gameObject().GetComponentInParent<IColorPickHost>(); }

// Returns null when the content or template is not set or the template yields no cell, so callers
// test the result before keeping it.
GreenscreenBgCell* GreenscreenPopup::AddCell(const BackgroundImageDef& def) {
    if (!_backgroundsContent || !_cellTemplate) return nullptr;
    GameObject* object = Engine::Instance().Instantiate(_cellTemplate, "Background", &_backgroundsContent->gameObject());
    GreenscreenBgCell* cell = object ? object->GetComponent<GreenscreenBgCell>() : nullptr;
    if (!cell) {
        Log::Error("The background cell template makes no cell");
        return nullptr;
    }
    object->setName("Background-" + def.uniqueId);
    cell->SetBackground(def);
    cell->onBackgroundSelected.Add(
        [this](GreenscreenBgCell& c, const BackgroundImageDef& d) { OnBackgroundSelected(c, d); });
    // Every new cell takes second place, after the off cell: the newest first.
    object->SetSiblingIndex(1);
    return cell;
}

std::vector<GreenscreenBgCell*> GreenscreenPopup::cells() const {
    std::vector<GreenscreenBgCell*> out;
    if (!_backgroundsContent) return out;
    GameObject& content = _backgroundsContent->gameObject();
    // Taken from the children rather than from a stored list, so the result follows the sibling
    // order; children without a GreenscreenBgCell are passed over.
    for (size_t i = 0; i < content.childCount(); ++i)
        if (auto* cell = content.GetChild(i)->GetComponent<GreenscreenBgCell>()) out.push_back(cell);
    return out;
}

// Id 0 means that nothing is registered, so a repeated call does nothing. It has to run while
// _setup is still the object the listener was added to.
void GreenscreenPopup::Unlisten() {
    if (_setup && m_rangeListener) _setup->onFrameRangeChanged.Remove(m_rangeListener);
    m_rangeListener = 0;
}

void GreenscreenPopup::Show(std::shared_ptr<RuntimeGreenscreenSetup> setup) {
    if (!setup) return;
    Bind();
    gameObject().SetActive(true);
    // Before _setup is replaced, or the old set-up would keep calling this pop-up. The parameter
    // is a copy of the pointer, so PickColorCR can pass _setup itself.
    Unlisten();
    _setup = std::move(setup);
    m_rangeListener = _setup->onFrameRangeChanged.Add([this](RuntimeGreenscreenSetup& s) { OnFrameRangeChanged(s); });
    if (_setup->project) {
        for (const BackgroundImageDef& def : _setup->project->LoadBackgroundImageDefs()) {
            // Show may run many times for the same project; a background that already has a cell
            // here must not get another.
            const bool known = std::any_of(_customCells.begin(), _customCells.end(), [&](const Ref<GreenscreenBgCell>& c) {
                return c && c->backgroundId() == def.uniqueId;
            });
            if (known) continue;
            if (GreenscreenBgCell* cell = AddCell(def)) _customCells.emplace_back(cell);
        }
    }
    ShowGlobalDetectionSettings();
    // Passes false because opening only shows the set-up's present choice and must not touch
    // frames.
    ChangeBackground(_setup->backgroundId(), false);
}

void GreenscreenPopup::Hide() {
    gameObject().SetActive(false);
    Unlisten();
    // The key colour and tolerance are the app's: kept with its data.
    AppData::instance().Save();
}

void GreenscreenPopup::ShowGlobalDetectionSettings() {
    const AlphaDetectionSettings& settings = AppData::instance().alphaDetectionSettings();
    // Without notification, since a normal set would run OnToleranceChanged and write the slider's
    // value back into the settings.
    if (_toleranceSlider) _toleranceSlider->SetValueWithoutNotify(settings.hueTolerance);
    if (_greenscreenColorGraphic) _greenscreenColorGraphic->setColor(settings.greenscreenColor);
}

void GreenscreenPopup::ChangeBackground(const std::optional<std::string>& backgroundId, bool updateFramesAndNotify) {
    if (_setup) _setup->ChangeBackground(backgroundId, updateFramesAndNotify);
    // No id and an empty id both mean off. The test also guards the dereference in the loop below,
    // which is reached only when there is an id.
    const bool off = !backgroundId || backgroundId->empty();
    if (_offButton) _offButton->setToggled(off);
    // The off button is the scroll target until a matching cell replaces it, so an id without a
    // cell in the list also scrolls there.
    RectTransform* reveal = _offButton ? RectTransform::Of(_offButton->gameObject()) : nullptr;
    for (GreenscreenBgCell* cell : cells()) {
        const bool on = !off && cell->backgroundId() == *backgroundId;
        cell->Toggle(on);
        if (on) reveal = RectTransform::Of(cell->gameObject());
    }
    // Keeps the import cell at the end of the list, whatever cells were added before.
    if (_importBgCell) _importBgCell->SetAsLastSibling();
    if (_backgroundsScrollRect && reveal && gameObject().activeInHierarchy())
        ScrollToCell(*_backgroundsScrollRect, *reveal, CELL_MARGIN);
}

void GreenscreenPopup::OnBackgroundSelected(GreenscreenBgCell& /*cell*/, const BackgroundImageDef& def) {
    ChangeBackground(def.uniqueId, true);
}

void GreenscreenPopup::TurnOff() {
    // Already off means no change, so the set-up is not told again and no frames are updated.
    if (!_setup || !_setup->on()) return;
    ChangeBackground(std::nullopt, true);
    if (_offButton) _offButton->setToggled(true);
}

void GreenscreenPopup::OnFrameRangeChanged(RuntimeGreenscreenSetup& setup) {
    // The first frame of the new range decides what the list shows. False again: the selection
    // moved, the user chose no background.
    if (setup.hasAnyFrames()) ChangeBackground(setup.frames()->front()->backgroundId(), false);
}

void GreenscreenPopup::OnToleranceChanged(float newTolerance) {
    // The live preview keys its next camera picture with it; stored frames
    // keep their composites until they are re-keyed.
    AppData::instance().alphaDetectionSettings().hueTolerance = newTolerance;
}

void GreenscreenPopup::ShowIntro() {
    if (_showIntro) _showIntro();
}

// --- Importing a background ------------------------------------------------

void GreenscreenPopup::AddCustomBackground() {
    // The request is made only when the permission is not yet there, and the error appears only
    // when that request fails too.
    if (!GalleryImages::HasReadPermission() && !GalleryImages::RequestReadPermission()) {
        if (_showError) _showError("DIALOG_ALLOW_PHOTO_READ");
        return;
    }
    // The answer can come after the pop-up is gone. The callback therefore holds a Ref and tests
    // it instead of using `this`.
    const Ref<GreenscreenPopup> self(this);
    const FilePickerPermission started =
        GalleryImages::PickImage(FilePicker::Shared(), "", "image/*", [self](const FilePickResult& result) {
            if (!self) return;
            if (result.status == FilePickStatus::Failed) {
                // No chooser on this desktop, or a broken answer: say so.
                Log::Error("Cannot pick a background picture: " + result.error);
                if (self->_showError) self->_showError("DAILOG_BG_IMPORT_FAILED");
                return;
            }
            // A pick that neither failed nor succeeded, such as a cancelled one, arrives as an
            // empty path, which OnPickedCustomBackground drops without an error dialog.
            self->OnPickedCustomBackground(result.succeeded() ? result.path.string() : std::string());
        });
    if (started == FilePickerPermission::Denied) Log::Warning("The file picker is busy or refused the pick");
}

void GreenscreenPopup::OnPickedCustomBackground(const std::string& path) {
    Log::Info("Image picked: " + path);
    if (path.empty()) return;
    std::string why;
    Picture picture = GalleryImages::LoadImageAtPath(path, GalleryImages::MAX_IMPORT_SIDE, true, &why);
    if (!picture) {
        Log::Error("Cannot load the background " + path + ": " + why);
        if (_showError) _showError("DAILOG_BG_IMPORT_FAILED");
        return;
    }
    const std::shared_ptr<Project> project = _setup ? _setup->project : nullptr;
    std::optional<BackgroundImageDef> def = project ? project->AddCustomBackground(picture) : std::nullopt;
    // Released before the result is tested, so the decoded picture is freed on the failure path as
    // well.
    picture.Destroy();
    if (!def) {
        if (_showError) _showError("DAILOG_BG_IMPORT_FAILED");
        return;
    }
    // `def` has a value only if there was a project, so the dereference holds. The provider is
    // refreshed before AddCell, whose SetBackground asks it for the thumbnail by id.
    GreenscreenBackgroundProvider::instance().RefreshProjectSpecificBackgrounds(*project);
    if (GreenscreenBgCell* cell = AddCell(*def)) _customCells.emplace_back(cell);
    ChangeBackground(def->uniqueId, true);
}

// --- Picking the key colour -------------------------------------------------

void GreenscreenPopup::PickGreenscreenColor() {
    if (!_fullscreenPickColorButton) return;
    IColorPickHost* editor = host();
    GameObject* area = nullptr;
    if (editor) {
        editor->PrepareForColorPicking();
        // IColorPickHost is not a Component itself, so this casts across to the component that
        // implements it in order to reach its object.
        area = &dynamic_cast<Component*>(editor)->gameObject();
    } else {
        // Standalone: the screen the pop-up lies on is the picture.
        gameObject().SetActive(false);
        area = gameObject().parent();
    }
    if (!area) return;
    GameObject& button = _fullscreenPickColorButton->gameObject();
    if (RectTransform* rt = RectTransform::Of(button)) {
        rt->SetParent(area, true);
        // Anchors in opposite corners with zero offsets stretch the button over the whole area,
        // whatever its size.
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    // As last sibling the button lies above the area's other children, so the tap reaches it and
    // not a control underneath.
    button.SetAsLastSibling();
    button.SetActive(true);
}

void GreenscreenPopup::OnColorPicked() {
    // Started on the button because the pop-up is hidden during picking, while the button stays
    // active until the routine's last step.
    if (_fullscreenPickColorButton) _fullscreenPickColorButton->StartCoroutine(PickColorCR());
}

Color GreenscreenPopup::AveragePickedColor(const PictureData& shot, Vec2 screenPoint, int screenWidth,
                                           int screenHeight) {
    const int w = shot.width(), h = shot.height();
    if (w <= 0 || h <= 0) return {};
    // The picture may have more pixels than the screen has points (a
    // high-density display): map the point onto it first.
    const float sx = screenWidth > 0 ? static_cast<float>(w) / static_cast<float>(screenWidth) : 1.0f;
    // Example: a shot 2880 pixels wide of a screen 1440 wide gives a factor of 2, so a point at x
    // = 100 reads around column 200.
    const float sy = screenHeight > 0 ? static_cast<float>(h) / static_cast<float>(screenHeight) : 1.0f;
    const int x = static_cast<int>(screenPoint.x * sx);
    const int y = static_cast<int>(screenPoint.y * sy);
    const int bpp = BytesPerPixel(shot.format());
    const uint8_t* px = shot.pixels();
    float sum[4] = {0, 0, 0, 0};
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            // Clamping keeps every sample inside the picture: at x = 0 the columns read are 0, 0,
            // 0, 1, 2. The sample count stays 25, which the division at the end relies on.
            const int cx = std::clamp(x + i, 0, w - 1);
            const int cy = std::clamp(y + j, 0, h - 1);
            // Screen y counts up from the bottom, the picture's rows down from the top.
            const uint8_t* p = px + (static_cast<size_t>(h - 1 - cy) * static_cast<size_t>(w) + static_cast<size_t>(cx)) *
                                        static_cast<size_t>(bpp);
            // A one-byte pixel gives its single value to all three channels; alpha counts as 1
            // unless the pixel has four bytes.
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>(bpp == 1 ? p[0] : p[c]) / 255.0f;
            sum[3] += bpp == 4 ? static_cast<float>(p[3]) / 255.0f : 1.0f;
        }
    return {sum[0] / 25, sum[1] / 25, sum[2] / 25, sum[3] / 25};
}

Routine GreenscreenPopup::PickColorCR() {
    // The wait lets the view without the pop-up be drawn, and the end of that frame is when the
    // surface holds the finished picture.
    co_await NextFrame();
    co_await EndOfFrame();
    RenderSurface* surface = RenderSurface::Current();
    Picture shot = surface ? surface->ReadPixels() : Picture{};
    EventSystem* events = EventSystem::current();
    const PointerEventData* pointer = events ? events->pointerData(EventSystem::kMouseLeft) : nullptr;
    // If either is missing the old key colour stays, but the routine goes on, because the screen
    // must be restored in both cases.
    if (shot && pointer) {
        AppData::instance().alphaDetectionSettings().greenscreenColor =
            AveragePickedColor(*shot, pointer->position, Screen::width(), Screen::height());
    } else {
        Log::Warning("No picture to pick the key colour from");
    }
    ShowGlobalDetectionSettings();
    shot.Destroy();
    if (IColorPickHost* editor = host()) {
        editor->RestoreAfterColorPicking();
    } else if (_setup) {
        Show(_setup);
    }
    if (_setup) {
        const auto& builtIn = GreenscreenBackgroundProvider::instance().backgrounds();
        // Picking a key colour while the greenscreen is off turns it on with the last built-in
        // background. When it is on already, the background stays and only a recompute is
        // requested, so that the new colour takes effect.
        if (!_setup->on() && !builtIn.empty()) {
            ChangeBackground(builtIn.back().uniqueId, true);
        } else {
            _setup->InvokeRecomputeEvent();
        }
    }
    // Last: hiding the button ends this routine, which it owns.
    if (_fullscreenPickColorButton) _fullscreenPickColorButton->gameObject().SetActive(false);
}

// --- Scrolling the list ---------------------------------------------------------

void GreenscreenPopup::ScrollToCell(ScrollRect& scrollRect, RectTransform& child, float margin) {
    // Cells may just have been added or reordered; the layout has to be up to date before their
    // corners are read.
    Canvas::ForceUpdateCanvases();
    RectTransform* viewport = scrollRect.viewport();
    RectTransform* content = scrollRect.content();
    if (!viewport || !content) return;
    Vec2 corners[4];
    child.GetWorldCorners(corners);
    Vec2 lower, upper;
    // Corner 0 is the lower left and corner 2 the upper right, both brought into the viewport's
    // space to compare with its rectangle.
    if (!viewport->InverseTransformPoint(corners[0], lower) || !viewport->InverseTransformPoint(corners[2], upper)) return;
    const Rect view = viewport->rect();
    Vec2 overshoot{0, 0};
    // With a view from 0 to 300 and a margin of 10, a cell from 280 to 360 overshoots by 70, and
    // one from −30 to 50 by −40. A cell already in view gives 0.
    if (upper.x + margin > view.xMax()) {
        overshoot.x = upper.x + margin - view.xMax();
    } else if (lower.x - margin < view.xMin()) {
        overshoot.x = lower.x - margin - view.xMin();
    }
    // The margin applies sideways only; vertically the cell just has to fit.
    if (lower.y < view.yMin()) {
        overshoot.y = lower.y - view.yMin();
    } else if (upper.y > view.yMax()) {
        overshoot.y = upper.y - view.yMax();
    }
    // The overshoot in the content's parent's space, where its position lives.
    Vec2 a, b;
    RectTransform* space = content->parentRect();
    if (!space || !space->InverseTransformPoint(viewport->TransformPoint({0, 0}), a) ||
        !space->InverseTransformPoint(viewport->TransformPoint(overshoot), b))
        return;
    // Subtracting the two mapped points leaves a pure offset, and the content moves against it: an
    // overshoot of 70 to the right shifts the content 70 to the left at equal scale.
    Vec2 target = content->anchoredPosition() - (b - a);
    // Keeps the content from being pulled right of its start: from −30 with an overshoot of −40
    // the target would be 10 and becomes 0.
    target.x = std::min(target.x, 0.0f);
    // Leftover scroll movement or an earlier tween would otherwise work against the new one.
    scrollRect.StopMovement();
    UiTweening::Kill(*content);
    UiTweening::AnchorPos(*content, target, AppSettings::animationsDuration);
}

}  // namespace cvx
