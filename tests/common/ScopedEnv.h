/*
 * Records a variable's old state before each change and puts the states back in reverse order on
 * destruction.
 */
#pragma once
// Sets environment variables for one test and restores them afterwards.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvx::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // Newest first: if a variable was set twice, the oldest entry is applied last and its
        // original value wins.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    void Save(const std::string& name) {
        // The text is copied, since a later setenv may invalidate this pointer.
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }

    // nullopt means the variable was unset, which differs from empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace cvx::test
