#pragma once
// One scratch directory for a whole fuzzing run, made on first use and
// removed at exit; a target that cannot make it stops at once.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace cvx::fuzz {

inline const std::filesystem::path& WorkDir(const char* prefix) {
    struct Directory {
        std::filesystem::path path;
        explicit Directory(const char* prefix) {
            std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
            if (!::mkdtemp(pattern.data())) ::abort();
            path = pattern;
        }
        ~Directory() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Directory dir(prefix);
    return dir.path;
}

}  // namespace cvx::fuzz
