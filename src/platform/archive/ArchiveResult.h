#pragma once
// Outcomes of archive operations as values: success, or a message saying
// which file or entry failed and why. Nothing in the archive code throws.
#include <optional>
#include <string>
#include <utility>

namespace cvx {

struct ArchiveError {
    std::string message;
};

// Success, or an ArchiveError.
class [[nodiscard]] ArchiveStatus {
public:
    ArchiveStatus() = default;
    ArchiveStatus(ArchiveError error) : m_error(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& message() const { return m_error ? m_error->message : s_empty; }

private:
    static inline const std::string s_empty;
    std::optional<ArchiveError> m_error;
};

// A value, or an ArchiveError.
template <class T>
class [[nodiscard]] ArchiveResult {
public:
    ArchiveResult(T value) : m_value(std::move(value)) {}             // NOLINT: implicit by design
    ArchiveResult(ArchiveError error) : m_status(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return m_status.ok(); }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return m_status.message(); }
    const ArchiveStatus& status() const { return m_status; }

    // Only on success. A temporary result hands its value out by value, so
    // that `for (auto& e : List(...).value())` does not dangle.
    const T& value() const& { return *m_value; }
    T value() && { return std::move(*m_value); }

private:
    std::optional<T> m_value;
    ArchiveStatus m_status;
};

}  // namespace cvx
