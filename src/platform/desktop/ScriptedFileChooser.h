#pragma once
// A file chooser for tests: it answers from a queue instead of asking a
// user, and records what it was asked. While the queue is empty an opened
// chooser stays open, so a test can look at the busy state and answer later.
#include <deque>
#include <vector>

#include "platform/desktop/FileChooser.h"

namespace cvx {

class ScriptedFileChooser final : public FileChooser {
public:
    // Answers, used in order, one per opened chooser.
    void QueueChosen(std::filesystem::path path);
    void QueueCancelled();
    void QueueFailure(std::string why);

    void SetPermission(FilePickerPermission permission) { m_permission = permission; }
    // Unavailable: Open fails with `why`, as on a system without a chooser.
    void SetAvailable(bool available, std::string why = "no file chooser (test)");
    void SetConfirmsOverwrite(bool confirms) { m_confirmsOverwrite = confirms; }

    const std::vector<ChooserRequest>& requests() const { return m_requests; }
    bool isOpen() const { return m_open; }
    size_t pendingAnswers() const { return m_answers.size(); }
    int abortCount() const { return m_aborts; }

    std::string name() const override { return "scripted"; }
    bool IsAvailable(std::string* why = nullptr) const override;
    FilePickerPermission permission() const override { return m_permission; }
    bool confirmsOverwrite() const override { return m_confirmsOverwrite; }
    bool Open(const ChooserRequest& request, std::string* error) override;
    std::optional<FilePickResult> Poll() override;
    void Abort() override;

private:
    std::deque<FilePickResult> m_answers;
    std::vector<ChooserRequest> m_requests;
    FilePickerPermission m_permission = FilePickerPermission::Granted;
    bool m_available = true;
    std::string m_unavailableReason;
    bool m_confirmsOverwrite = true;
    bool m_open = false;
    int m_aborts = 0;
};

}  // namespace cvx
