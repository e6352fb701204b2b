/*
 * Builds and takes down the single running app around the engine. StartAppWorld fills g_world,
 * hooks device polling into the Poll stage and drawing into the Render stage, then loads the first
 * scene; StopAppWorld undoes the hooks and frees the state, after which a new start is possible.
 * The draw hook notes in g_world whether it drew, and FrameWasDrawn reports that note.
 * DrawOnlyOnChange and RequestRedraw reach the gate that the draw hook asks, and do nothing while
 * no world exists.
 */
#include "app/AppWorld.h"

#include <memory>
#include <utility>

#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "platform/audio/AudioOutput.h"
#include "platform/camera/CameraTexture.h"
#include "platform/desktop/FilePicker.h"
#include "platform/desktop/Permissions.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "scenes/LayoutKit.h"
#include "scenes/SceneLayouts.h"
#include "scenes/StartupObjects.h"
#include "shell/LoadBeforeScenes.h"
#include "shell/RuntimeSession.h"
#include "shell/SceneNames.h"
#include "shell/Transition.h"

namespace cvx {

namespace {

// The renderer and drawHook stay unset when there is no surface at start. A surface that appears
// later has its size followed by the poll hook, but nothing is drawn on it until the next start.
struct World {
    Engine::HookId pollHook = 0;
    Engine::HookId drawHook = 0;
    SubscriptionToken languageListener = 0;
    std::unique_ptr<UiRenderer> renderer;
    bool gated = false;
    RedrawGate gate;
    bool drawn = false;
};
World* g_world = nullptr;
std::filesystem::path g_archiveToOpen;

// The screen follows the surface (a resized window, a HiDPI display).
void FollowSurface() {
    RenderSurface* surface = RenderSurface::Current();
    if (!surface) return;
    // Densities scale the drag threshold: 96 dots per inch a window point.
    const float dpi = 96.0f * surface->pixelRatio();
    // Screen::Set is called on a real change alone, not on each poll.
    if (surface->width() != Screen::width() || surface->height() != Screen::height() || dpi != Screen::dpi())
        Screen::Set(surface->width(), surface->height(), dpi);
}

}  // namespace

void SetArchiveToOpen(const std::filesystem::path& archive) { g_archiveToOpen = archive; }

void StartAppWorld() {
    if (g_world) return;
    g_world = new World();
    Engine& engine = Engine::Instance();
    // A fresh session, and the app data read anew when first used.
    RuntimeSession::ResetDomain();
    AppData::ResetDomain();
    RenderSurface* surface = RenderSurface::Current();
    // The size is set here already, because FollowSurface first runs with the Poll stage, after
    // the objects below have been created.
    if (surface) Screen::Set(surface->width(), surface->height(), 96.0f * surface->pixelRatio());

    // Devices hand over what their threads gathered, before any component runs.
    g_world->pollHook = engine.AddHook(FrameStage::Poll, [] {
        FollowSurface();
        CameraTexture::UpdateAll();
        AudioOutput::Poll();
        Permissions::DispatchAnswers();
        FilePicker::Shared().Poll();
    });

    Localization& localization = Localization::Instance();
    Text::s_translate = [](const std::string& key) { return Localization::Instance().Translate(key); };
    g_world->languageListener = localization.onLanguageChanged.Subscribe([] {
        // The font changes before the texts are notified, so their answer to the new language
        // already meets its font.
        if (g_world && g_world->renderer) g_world->renderer->setDefaultFont(Localization::Instance().FontPath());
        Text::NotifyLanguageChanged();
    });

    if (surface) {
        g_world->renderer = std::make_unique<UiRenderer>(*surface);
        g_world->renderer->setDefaultFont(localization.FontPath());
        g_world->renderer->InstallTextMetrics();
        g_world->drawHook = engine.AddHook(FrameStage::Render, [] {
            RenderSurface* s = RenderSurface::Current();
            // Cleared first, so that both early returns below leave the frame reported as not
            // drawn.
            g_world->drawn = false;
            if (!s || !g_world->renderer) return;
            if (g_world->gated &&
                !g_world->gate.ShouldDraw(g_world->renderer->Fingerprint(), Engine::Instance().frameHadMotion(),
                                          Time::realtimeSinceStartup()))
                return;
            s->Clear(layout::kGround);
            g_world->renderer->Draw();
            g_world->drawn = true;
        });
    }

    GameObject* events = engine.activeScene().CreateGameObject("EventSystem");
    events->AddComponent<EventSystem>();
    // Keeps the event system alive when the scene loaded below replaces the active one.
    engine.DontDestroyOnLoad(events);

    layouts::RegisterTemplates();
    layouts::RegisterScenes();
    LoadBeforeScenes::AtStart();
    AnalyticsManager::InitStepOne();

    // The exchange empties the stored path, so a later start in the same process does not import
    // the archive again.
    const std::filesystem::path archive = std::exchange(g_archiveToOpen, {});
    if (!archive.empty() && engine.HasScene(SceneNames::kProjectsList)) {
        RuntimeSession::SetArchiveToImport(archive);
        engine.LoadSceneAsync(SceneNames::kProjectsList);
    } else if (engine.HasScene(SceneNames::kStartMenu)) {
        engine.LoadSceneAsync(SceneNames::kStartMenu);
    } else {
        // No screen is built yet: the window shows the overlay as it would
        // while the first scene loads.
        Transition& transition = Transition::instance();
        transition.StartCoroutine(transition.Show(0.25f));
    }
}

void DrawOnlyOnChange(bool on) {
    if (!g_world) return;
    g_world->gated = on;
    // Asks for a redraw after either switch, so the gate does not hold back the next frame on
    // account of an earlier picture.
    g_world->gate.Request();
}

void RequestRedraw() {
    if (g_world) g_world->gate.Request();
}

bool FrameWasDrawn() { return g_world && g_world->drawn; }

void StopAppWorld() {
    if (!g_world) return;
    AudioOutput::Shutdown();
    Engine& engine = Engine::Instance();
    // The hooks must go before the delete: the draw hook reads g_world without testing it for
    // null.
    engine.RemoveHook(g_world->drawHook);
    engine.RemoveHook(g_world->pollHook);
    Localization::Instance().onLanguageChanged.Unsubscribe(g_world->languageListener);
    // Without a world a label shows its own key, and the translator no longer reaches into
    // Localization.
    Text::s_translate = [](const std::string& term) { return term; };
    if (g_world->renderer) UiRenderer::RemoveTextMetrics();
    delete g_world;
    g_world = nullptr;
}

}  // namespace cvx
