#pragma once
// The export coordinator's messages in the app's dialog. The progress note
// shows the frames done under its message, updated in place, and stays
// closed once the user has closed it.
#include "export/ExportMessages.h"

namespace cvx {

class DialogExportMessages : public ExportMessages {
public:
    void ShowMultipleChoiceMessage(const std::string& message, const std::vector<std::string>& choices,
                                   std::function<void(int)> onChoice) override;
    void ShowProgressMessage(const std::string& message, int done, int total) override;
    void UpdateProgress(int done, int total) override;
    void ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) override;

private:
    bool m_progressShown = false;
};

}  // namespace cvx
