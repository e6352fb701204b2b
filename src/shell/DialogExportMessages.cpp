/*
 * Passes an export's messages on to the one Dialog and remembers whether a progress note was the
 * last message sent from here. That flag and the dialog's visibility decide whether a new count is
 * still written.
 */
#include "shell/DialogExportMessages.h"

#include "shell/Dialog.h"

namespace cvx {

void DialogExportMessages::ShowMultipleChoiceMessage(const std::string& message, const std::vector<std::string>& choices,
                                                     std::function<void(int)> onChoice) {
    m_progressShown = false;
    Dialog::instance().ShowMultipleChoiceMessage(message, choices, std::move(onChoice));
}

void DialogExportMessages::ShowProgressMessage(const std::string& message, int done, int total) {
    // Dialog's own call switches the detail line off, so the count has to be written after it.
    Dialog::instance().ShowProgressMessage(message);
    m_progressShown = true;
    UpdateProgress(done, total);
}

void DialogExportMessages::UpdateProgress(int done, int total) {
    Dialog& dialog = Dialog::instance();
    if (!m_progressShown || !dialog.isVisible() || !dialog.m_detailMessage || total <= 0) return;
    dialog.m_detailMessage->gameObject().SetActive(true);
    // Set as plain text because a count such as "12 / 80" is no term key.
    dialog.m_detailMessage->setText(std::to_string(done) + " / " + std::to_string(total));
}

void DialogExportMessages::ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) {
    m_progressShown = false;
    Dialog::instance().ShowOkMessage(message, detail);
}

}  // namespace cvx
