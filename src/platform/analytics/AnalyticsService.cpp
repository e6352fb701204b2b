#include "platform/analytics/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/os/Clock.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace {

std::string EventLine(std::string_view eventName, const AnalyticsParameters* parameters) {
    nlohmann::ordered_json line;
    line["time"] = Clock::ToIso8601Utc(Clock::UtcNowTicks());
    line["event"] = std::string(eventName);
    if (parameters) {
        auto values = nlohmann::ordered_json::object();
        for (const auto& [name, value] : *parameters)
            std::visit([&, &name = name](const auto& v) { values[name] = v; }, value);
        line["parameters"] = std::move(values);
    }
    // Text that is not valid UTF-8 is replaced rather than thrown on: an
    // odd tutorial key must not cost the event, let alone the app.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    return text;
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

AnalyticsService& AnalyticsService::Shared() {
    static AnalyticsService service;
    return service;
}

AnalyticsService::~AnalyticsService() { Close(); }

std::filesystem::path AnalyticsService::filePath() { return Paths::DataDir() / FILE_NAME; }

void AnalyticsService::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) Close();
}

void AnalyticsService::InitializeOnStartup(bool initialize) {
    if (!initialize) {
        Close();
        return;
    }
    if (m_enabled) EnsureOpen();
}

void AnalyticsService::SendCustomEvent(std::string_view eventName) { Append(eventName, nullptr); }

void AnalyticsService::SendCustomEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Append(eventName, &parameters);
}

void AnalyticsService::Reset() {
    Close();
    m_enabled = false;
    m_failureLogged = false;
}

void AnalyticsService::Append(std::string_view eventName, const AnalyticsParameters* parameters) {
    if (!m_enabled || !EnsureOpen()) return;
    const std::string line = EventLine(eventName, parameters);
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(m_fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = ErrnoText();
            // Cut off the part that made it, so the next line starts on a
            // line of its own; should that fail too, the reader skips one
            // broken line.
            if (written > 0 && before >= 0) {
                [[maybe_unused]] const int cut = ::ftruncate(m_fd, before);
            }
            const std::string path = m_openPath.string();
            Close();
            NoteFailure("cannot write " + path + ": " + why);
            return;
        }
        written += static_cast<size_t>(n);
    }
    m_failureLogged = false;
}

bool AnalyticsService::EnsureOpen() {
    const std::filesystem::path path = filePath();
    if (m_fd >= 0 && path == m_openPath) {
        // Still the file at that path? One removed or replaced meanwhile
        // would swallow every later line.
        struct stat open {}, named {};
        if (::fstat(m_fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
            open.st_ino == named.st_ino)
            return true;
    }
    Close();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);  // a failure shows at open
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        NoteFailure("cannot open " + path.string() + ": " + ErrnoText());
        return false;
    }
    m_fd = fd;
    m_openPath = path;
    return true;
}

void AnalyticsService::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_openPath.clear();
}

void AnalyticsService::NoteFailure(const std::string& what) {
    if (m_failureLogged) return;
    m_failureLogged = true;
    Log::Warning("Analytics events are not recorded: " + what);
}

}  // namespace cvx
