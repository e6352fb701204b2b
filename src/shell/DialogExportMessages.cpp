#include "shell/DialogExportMessages.h"

#include "shell/Dialog.h"

namespace cvx {

void DialogExportMessages::ShowMultipleChoiceMessage(const std::string& message,
                                                     const std::vector<std::string>& choices,
                                                     std::function<void(int)> onChoice) {
    m_shown.clear();
    Dialog::instance().ShowMultipleChoiceMessage(message, choices, std::move(onChoice));
}

void DialogExportMessages::ShowProgressMessage(const std::string& message, int /*done*/, int /*total*/) {
    // The dialog has one progress note; a new one would restart its fade.
    if (m_shown == message && Dialog::instance().isVisible()) return;
    m_shown = message;
    Dialog::instance().ShowProgressMessage(message);
}

void DialogExportMessages::ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) {
    m_shown.clear();
    Dialog::instance().ShowOkMessage(message, detail);
}

}  // namespace cvx
