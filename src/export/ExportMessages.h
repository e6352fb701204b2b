#pragma once
// Where the export coordinator's messages go. The window app shows them in
// its dialog; the semantics are the dialog's: a new message replaces the one
// on screen, every text is a term key or an error's message.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

class ExportMessages {
public:
    virtual ~ExportMessages() = default;
    // Calls back with the chosen index, or -1 on cancel.
    virtual void ShowMultipleChoiceMessage(const std::string& message, const std::vector<std::string>& choices,
                                           std::function<void(int)> onChoice) = 0;
    // A note while work runs; `done` of `total` frames when total > 0.
    virtual void ShowProgressMessage(const std::string& message, int done, int total) = 0;
    // The frames done, on the progress note if it is still on screen (the
    // user may have closed it; the export goes on).
    virtual void UpdateProgress(int done, int total) = 0;
    virtual void ShowOkMessage(const std::string& message, const std::optional<std::string>& detail) = 0;
    void ShowErrorMessage(const std::optional<std::string>& detail) { ShowOkMessage("ERROR", detail); }
};

}  // namespace cvx
