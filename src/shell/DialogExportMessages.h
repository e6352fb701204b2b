#pragma once
// The export coordinator's messages in the app's dialog: the choice, the
// progress note and the closing message.
#include <string>

#include "export/ExportMessages.h"

namespace cvx {

class DialogExportMessages final : public ExportMessages {
public:
    void ShowMultipleChoiceMessage(const std::string& message, const std::vector<std::string>& choices,
                                   std::function<void(int)> onChoice) override;
    void ShowProgressMessage(const std::string& message, int done, int total) override;
    void ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) override;

private:
    std::string m_shown;  // the progress note on screen, if any
};

}  // namespace cvx
