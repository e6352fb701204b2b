#pragma once
// The app's one modal message box: progress notes, OK messages, errors,
// yes/no confirmations and lists of choices. Every text is a term key; a
// text that is no key (an exception's message, a sentence already
// translated) shows as it stands.
//
// Answers: confirm (or destructive) and cancel hide the dialog first and
// then call back, so a callback may show the next dialog at once. A choice
// calls back first and then hides, unless the callback showed another
// dialog meanwhile: that one stays. Cancel on a list of choices answers -1.
//
// The dialog is visible from a show until its fade-out has finished. While
// it fades out its buttons no longer answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AnimationCurveHolder.h"
#include "foundation/Singleton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ImageButton.h"

namespace cvx {

class Dialog : public Singleton<Dialog> {
public:
    using PressCallback = std::function<void(bool confirmed)>;
    using ChoiceCallback = std::function<void(int choice)>;

    // A note while work runs; cancel only hides it.
    void ShowProgressMessage(const std::string& messageText);
    // The detail shows unless it is none or empty.
    void ShowOkMessage(const std::string& messageText, const std::optional<std::string>& detailText);
    void ShowErrorMessage(const std::optional<std::string>& detailText);
    // Without a confirmText only cancel shows; `destructive` titles the
    // warning-styled button instead of the confirm button.
    void ShowConfirmChoiceMessage(const std::string& messageText, const std::string& confirmText, bool destructive,
                                  PressCallback onPress);
    // One button per term, answering with its index.
    void ShowMultipleChoiceMessage(const std::string& messageText, const std::vector<std::string>& choiceTerms,
                                   ChoiceCallback onChoiceSelected);
    // Fades out, then switches the canvas off. Calls no callback.
    void Hide();
    bool isVisible() const { return m_canvas && m_canvas->enabled(); }

    // Configured by the layout.
    Ref<Canvas> m_canvas;
    Ref<CanvasGroup> m_group;
    Ref<Text> m_message;
    Ref<Text> m_detailMessage;
    Ref<ImageButton> m_cancelButton;
    Ref<ImageButton> m_confirmButton;
    Ref<ImageButton> m_destructButton;
    std::shared_ptr<const AnimationCurveHolder> m_scaleUpAnimation;
    Ref<RectTransform> _content;

    // The buttons of the list on screen, copies of the confirm button.
    const std::vector<Ref<ImageButton>>& choiceButtons() const { return m_choiceButtons; }

protected:
    void Awake() override;

private:
    void OnConfirmClicked();
    void OnCancelClicked();
    void OnChoiceClicked(int choice, const ChoiceCallback& onChoiceSelected);
    void DestroyChoiceButtons();
    void SetTexts(const std::string& messageText, const std::optional<std::string>& detailText);
    void SetButtons(bool cancel, bool confirm, bool destruct);
    ImageButton* MakeChoiceButton(const std::string& term, int index, ChoiceCallback onChoiceSelected);
    void FadeInOrShowNow();
    Routine ShowAnimationCR();

    std::vector<Ref<ImageButton>> m_choiceButtons;
    PressCallback m_onPress;
    uint64_t m_shows = 0;  // counts shows, so an answer sees whether its callback showed another
    RoutineHandle m_showAnimation;
};

}  // namespace cvx
