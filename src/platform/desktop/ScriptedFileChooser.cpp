/*
 * Stands in for a real file dialog by handing out queued results. Open records the request and
 * marks the chooser open; Poll then takes one answer from the front of the queue and closes it.
 * Answers can be queued before or after Open.
 */
#include "platform/desktop/ScriptedFileChooser.h"

namespace cvx {

void ScriptedFileChooser::QueueChosen(std::filesystem::path path) {
    m_answers.push_back(FilePickResult::Chosen(std::move(path)));
}

void ScriptedFileChooser::QueueCancelled() { m_answers.push_back(FilePickResult::Cancelled()); }

void ScriptedFileChooser::QueueFailure(std::string why) { m_answers.push_back(FilePickResult::Failure(std::move(why))); }

void ScriptedFileChooser::SetAvailable(bool available, std::string why) {
    m_available = available;
    m_unavailableReason = std::move(why);
}

bool ScriptedFileChooser::IsAvailable(std::string* why) const {
    if (!m_available && why) *why = m_unavailableReason;
    return m_available;
}

bool ScriptedFileChooser::Open(const ChooserRequest& request, std::string* error) {
    if (!IsAvailable(error)) return false;
    if (m_open) {
        if (error) *error = "the file chooser is open already";
        return false;
    }
    m_requests.push_back(request);
    m_open = true;
    return true;
}

std::optional<FilePickResult> ScriptedFileChooser::Poll() {
    if (!m_open || m_answers.empty()) return std::nullopt;
    FilePickResult answer = std::move(m_answers.front());
    m_answers.pop_front();
    m_open = false;
    return answer;
}

void ScriptedFileChooser::Abort() {
    // Counts only aborts that closed an open chooser. Queued answers stay and go to the next one
    // opened.
    if (m_open) ++m_aborts;
    m_open = false;
}

}  // namespace cvx
