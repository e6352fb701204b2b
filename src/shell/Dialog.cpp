#include "shell/Dialog.h"

#include "model/AppSettings.h"
#include "platform/ui/UiTreeCopy.h"
#include "platform/ui/UiTweening.h"
#include "shell/ScaleByCurve.h"

namespace cvx {

namespace {
void SetShown(const Ref<ImageButton>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void Dialog::Awake() {
    Singleton<Dialog>::Awake();
    // Nothing is visible until the first show switches the canvas on.
    if (m_canvas) m_canvas->setEnabled(false);
    const Ref<Dialog> self(this);
    // Both buttons share one handler and answer true; only one of them is shown at a time.
    for (const Ref<ImageButton>& confirm : {m_confirmButton, m_destructButton})
        if (confirm)
            confirm->onClick().Add([self] {
                if (self) self->OnConfirmClicked();
            });
    if (m_cancelButton)
        m_cancelButton->onClick().Add([self] {
            if (self) self->OnCancelClicked();
        });
}

void Dialog::ShowProgressMessage(const std::string& messageText) {
    DestroyChoiceButtons();
    SetTexts(messageText, std::nullopt);
    SetButtons(true, false, false);
    // Clears the callback of the previous message, which cancel would otherwise call.
    m_onPress = nullptr;
    FadeInOrShowNow();
}

void Dialog::ShowOkMessage(const std::string& messageText, const std::optional<std::string>& detailText) {
    DestroyChoiceButtons();
    SetTexts(messageText, detailText);
    SetButtons(false, true, false);
    if (m_confirmButton) m_confirmButton->setTitleLocalizationId("OK");
    m_onPress = nullptr;
    FadeInOrShowNow();
}

void Dialog::ShowErrorMessage(const std::optional<std::string>& detailText) { ShowOkMessage("ERROR", detailText); }

void Dialog::ShowConfirmChoiceMessage(const std::string& messageText, const std::string& confirmText,
                                      bool destructive, PressCallback onPress) {
    DestroyChoiceButtons();
    SetTexts(messageText, std::nullopt);
    const bool titled = !confirmText.empty();
    SetButtons(true, titled && !destructive, titled && destructive);
    // With "DELETE" and destructive set, the destructive button gets the title and shows beside
    // cancel, while the confirm button stays hidden. An empty text leaves both hidden and their
    // titles untouched.
    if (const Ref<ImageButton>& shown = destructive ? m_destructButton : m_confirmButton; shown && titled)
        shown->setTitleLocalizationId(confirmText);
    m_onPress = std::move(onPress);
    FadeInOrShowNow();
}

void Dialog::ShowMultipleChoiceMessage(const std::string& messageText, const std::vector<std::string>& choiceTerms,
                                       ChoiceCallback onChoiceSelected) {
    DestroyChoiceButtons();
    SetTexts(messageText, std::nullopt);
    SetButtons(true, false, false);  // the confirm button stays hidden: it is the choices' template
    // A button that cannot be made is skipped, but the others keep their index, so an answer still
    // matches its place in choiceTerms.
    for (size_t i = 0; i < choiceTerms.size(); ++i)
        if (ImageButton* b = MakeChoiceButton(choiceTerms[i], static_cast<int>(i), onChoiceSelected))
            m_choiceButtons.emplace_back(b);
    const Ref<Dialog> self(this);
    // Only cancel can get here, as both confirm buttons are hidden, so the flag is ignored. Cancel
    // has already started hiding; the second Hide is skipped if the callback showed another
    // dialog, which it would fade out.
    m_onPress = [self, onChoiceSelected](bool) {
        const uint64_t shows = self ? self->m_shows : 0;
        if (onChoiceSelected) onChoiceSelected(-1);
        if (self && self->m_shows == shows) self->Hide();
    };
    FadeInOrShowNow();
}

void Dialog::Hide() {
    // Without a group there is nothing to fade, so the canvas goes off at once.
    if (!m_group) {
        if (m_canvas) m_canvas->setEnabled(false);
        return;
    }
    UiTweening::Kill(*m_group);  // a fade-in still running would fight the fade-out
    m_group->setInteractable(false);
    // The completion holds the canvas instead of the dialog, so it does not depend on the dialog
    // still existing when the fade ends.
    const Ref<Canvas> canvas = m_canvas;
    TweenOptions options;
    options.onComplete = [canvas] {
        if (canvas) canvas->setEnabled(false);
    };
    UiTweening::Fade(*m_group, 0, AppSettings::animationsDuration, std::move(options));
}

void Dialog::OnConfirmClicked() {
    Hide();
    // The callback may show the next dialog, which replaces m_onPress while it runs.
    if (const PressCallback onPress = m_onPress) onPress(true);
}

void Dialog::OnCancelClicked() {
    Hide();
    if (const PressCallback onPress = m_onPress) onPress(false);
}

void Dialog::OnChoiceClicked(int choice, const ChoiceCallback& onChoiceSelected) {
    // If the count is 4 and the callback shows a progress note, it becomes 5 and the hide is
    // skipped; if it is still 4, the dialog hides.
    const uint64_t shows = m_shows;
    if (onChoiceSelected) onChoiceSelected(choice);
    // A callback that showed the next dialog (an export's progress) keeps it on screen.
    if (m_shows == shows) Hide();
}

void Dialog::DestroyChoiceButtons() {
    for (const Ref<ImageButton>& button : m_choiceButtons) {
        if (!button) continue;  // gone already
        // Destroying takes effect at the end of the frame; switched off now,
        // the old buttons leave the layout, the picture and the pointer at once.
        button->gameObject().SetActive(false);
        Engine::Instance().Destroy(&button->gameObject());
    }
    m_choiceButtons.clear();
}

void Dialog::SetTexts(const std::string& messageText, const std::optional<std::string>& detailText) {
    if (m_message) m_message->setTerm(messageText);
    // The detail text is optional in the layout, and its object is switched off when there is
    // nothing to show.
    if (!m_detailMessage) return;
    const bool detail = detailText && !detailText->empty();
    m_detailMessage->gameObject().SetActive(detail);
    if (detail) m_detailMessage->setTerm(*detailText);
}

void Dialog::SetButtons(bool cancel, bool confirm, bool destruct) {
    SetShown(m_cancelButton, cancel);
    SetShown(m_confirmButton, confirm);
    SetShown(m_destructButton, destruct);
}

ImageButton* Dialog::MakeChoiceButton(const std::string& term, int index, ChoiceCallback onChoiceSelected) {
    if (!m_confirmButton) return nullptr;
    GameObject& original = m_confirmButton->gameObject();
    GameObject* parent = original.parent();
    if (!parent) return nullptr;
    const UiTreeCopy copy = CopyUiTree(original, *parent);
    if (!copy.root) return nullptr;
    copy.root->SetActive(true);
    // Named by its choice, so that scripts can tell the choices apart.
    copy.root->setName("Choice " + term);
    Engine& engine = Engine::Instance();
    // The UI copy leaves the app's button out: put it on as the original is.
    engine.BeginBuild();
    auto* button = copy.root->AddComponent<ImageButton>();
    button->m_button = copy.CopyOf(m_confirmButton->m_button.get());
    button->m_text = copy.CopyOf(m_confirmButton->m_text.get());
    button->m_clickSound = m_confirmButton->m_clickSound;
    if (GameObject* marker = m_confirmButton->m_selectedObj.get()) {
        for (const auto& [from, to] : copy.copies)
            if (&from->gameObject() == marker) button->m_selectedObj = &to->gameObject();
    }
    engine.EndBuild(copy.root);
    button->setTitleLocalizationId(term);
    // Whatever the copy would do on a click (its click sound included) gives way to the answer.
    button->onClick().Clear();
    const Ref<Dialog> self(this);
    button->onClick().Add([self, index, onChoiceSelected = std::move(onChoiceSelected)] {
        if (self) self->OnChoiceClicked(index, onChoiceSelected);
    });
    return button;
}

void Dialog::FadeInOrShowNow() {
    // Every kind of show passes through here, so the count changes with each new message, whatever
    // its buttons.
    ++m_shows;
    if (m_canvas) m_canvas->setEnabled(true);
    if (m_group) {
        UiTweening::Kill(*m_group);  // a pending fade-out must not switch the canvas off
        m_group->setInteractable(true);
    }
    if (m_showAnimation) StopCoroutine(m_showAnimation);
    m_showAnimation = StartCoroutine(ShowAnimationCR());
}

Routine Dialog::ShowAnimationCR() {
    const float duration = AppSettings::animationsDuration;
    if (m_group) {
        // The fade starts from the present alpha and takes only its share of the time: at alpha
        // 0.25 and a duration of 0.4 it lasts 0.3. The scaling takes the full duration.
        const float a = m_group->alpha();
        UiTweening::Fade(*m_group, 1, (1 - a) * duration);
    }
    if (_content && m_scaleUpAnimation) co_await ScaleByCurveCR(_content, m_scaleUpAnimation, duration);
}

}  // namespace cvx
