#pragma once
// The outcome of a GIF call: success, or a message saying what went wrong.
#include <string>
#include <utility>

namespace cvx {

class GifResult {
public:
    static GifResult Ok() { return GifResult(); }
    static GifResult Fail(std::string message) { return GifResult(std::move(message)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    GifResult() = default;
    explicit GifResult(std::string message) : m_failed(true), m_error(std::move(message)) {}

    bool m_failed = false;
    std::string m_error;
};

}  // namespace cvx
