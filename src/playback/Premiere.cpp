/*
 * Runs the screen that plays a film from start to end and lets its title be edited. SetPlayMode
 * switches between two states: stopped, with a still and the panels, and playing, with the panels
 * and play button away. Play enters the second; the player's callback or the Enter key leads back
 * through OnPlayFinished. Typed titles pass through CleanTitle before they reach the project.
 */
#include "playback/Premiere.h"

#include "editing/EditSceneNavigator.h"
#include "model/AnalyticsEvents.h"
#include "model/AnalyticsManager.h"
#include "model/AppData.h"
#include "model/AppSettings.h"
#include "platform/core/Utf8.h"
#include "platform/ui/KeyNames.h"
#include "shell/Dialog.h"

namespace cvx {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u00A0' || c == U'\u2007' || c == U'\u202F' ||
           c == U'\u3000' || (c >= U'\u2000' && c <= U'\u200B');
}

}  // namespace

// One pass, with `end` moved only past characters that are not white space, so trailing space
// falls away without a second scan. The limit counts inner spaces and applies before that trim: "
// ab  c" with limit 4 counts a, b and two spaces, stops at c and returns "ab".
std::string Premiere::CleanTitle(std::string_view text, int limit) {
    // Code points kept, as byte offsets: [begin, end).
    size_t begin = 0, end = 0, count = 0;
    bool started = false;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t n = Utf8::Decode(text, i, c);
        // A zero length would leave `i` in place and loop forever; stopping keeps what came
        // before.
        if (n == 0) break;  // the field hands over valid text only
        if (!started && IsSpace(c)) {
            i += n;
            continue;
        }
        if (!started) {
            started = true;
            begin = i;
        }
        if (limit > 0 && count == static_cast<size_t>(limit)) break;
        ++count;
        i += n;
        if (!IsSpace(c)) end = i;
    }
    return started ? std::string(text.substr(begin, end - begin)) : std::string();
}

void Premiere::Awake() { Bind(); }

void Premiere::Bind() {
    // A second pass would add every handler again, and one click would then run it twice.
    if (m_bound) return;
    m_bound = true;
    const Ref<Premiere> self = this;
    auto on = [self](void (Premiere::*method)()) {
        return [self, method] {
            if (self) (self.get()->*method)();
        };
    };
    if (m_playButton) m_playButton->onClick().Add(on(&Premiere::Play));
    if (m_backButton) m_backButton->onClick().Add(on(&Premiere::Back));
    if (m_finishedButton) m_finishedButton->onClick().Add(on(&Premiere::Finished));
    if (m_exportButton) m_exportButton->onClick().Add(on(&Premiere::Export));
    if (m_inputField) {
        const auto save = [self](const std::string& text) {
            if (self) self->SaveTitle(text);
        };
        m_inputField->onSubmit.Add(save);
        m_inputField->onEndEdit.Add(save);
    }
}

void Premiere::OnEnable() {
    EditScreen::OnEnable();
    // OnDisable leaves the play mode as it was, so each opening starts from the stopped state.
    SetPlayMode(false);
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::premiereStarted, project());
    const Ref<Premiere> self = this;
    UnusedKeys::RemoveListener(m_keyListener);
    m_keyListener = UnusedKeys::AddListener([self](const KeyEventData& k) {
        if (self) self->OnKey(k);
    });
}

void Premiere::OnDisable() {
    UnusedKeys::RemoveListener(m_keyListener);
    m_keyListener = 0;
}

void Premiere::LoadProject(const std::shared_ptr<Project>& p) {
    if (!p) return;
    p->RebuildSoundCache();
    if (m_inputField) m_inputField->SetTextWithoutNotify(p->title().value_or(""));
}

void Premiere::Play() {
    if (!m_player || !project()) return;
    SetPlayMode(true);
    const Ref<Premiere> self = this;
    m_player->PlayComplete(project(), [self] {
        if (self) self->OnPlayFinished();
    });
}

// Hide must come first: it switches the player's object off, and the still that SetPlayMode(false)
// asks for switches it on again. The other way round the still would vanish.
void Premiere::OnPlayFinished() {
    if (m_player) m_player->Hide();
    SetPlayMode(false);
}

void Premiere::SetPlayMode(bool playing) {
    if (m_playButton) m_playButton->gameObject().SetActive(!playing);
    if (!playing && m_player && project()) m_player->ShowFirstFrame(project());
    for (const auto& panel : m_panelsToHideWhenPlaying)
        if (panel) panel->SetVisible(!playing, AppSettings::animationsDuration);
}

void Premiere::SaveTitle(const std::string& text) {
    const std::shared_ptr<Project>& p = project();
    if (!p) return;
    // Without a field the limit is 0, which CleanTitle takes as none.
    const int limit = m_inputField ? m_inputField->characterLimit() : 0;
    const auto title = CleanTitle(text, limit);
    // A step of the film's history, taken back from the editors before.
    if (EditHistory* history = _navigator ? _navigator->history() : nullptr)
        history->Record({"STEP_TITLE", 0}, [&](Project& project) { project.setTitle(title); });
    else
        p->setTitle(title);
    AppData::instance().SaveProject(p);
}

void Premiere::Export() {
    if (m_projectExporter && project()) m_projectExporter->ShowExportOptions(project());
}

void Premiere::Back() {
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::premiereFinished, project());
    GoBack();
}

void Premiere::Finished() {
    AnalyticsManager::SendProjectInfo(AnalyticsEvents::premiereFinished, project());
    GoForward();
}

// A held key is ignored, or it would keep starting and stopping the film. Stopping calls
// OnPlayFinished directly, because Hide ends the routine that would have run the callback.
void Premiere::OnKey(const KeyEventData& k) {
    if (k.repeat || Dialog::instance().isVisible() || !KeyNames::IsEnter(k.key)) return;
    if (m_player && m_player->isPlaying())
        OnPlayFinished();
    else
        Play();
}

}  // namespace cvx
