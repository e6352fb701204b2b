#pragma once
// The desktop's user directories (videos, pictures) as the XDG user-dirs
// convention names them.
#include <filesystem>
#include <optional>
#include <string_view>

namespace cvx::UserDirs {

// The directory named by `key` (for example "XDG_VIDEOS_DIR"): the
// environment variable of that name when it holds an absolute path, else its
// line in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else
// the home directory joined with `fallbackName` ("Videos").
std::filesystem::path Resolve(std::string_view key, std::string_view fallbackName);

// The value of `key` in the text of a user-dirs.dirs file: a line
// KEY="$HOME/sub/dir" or KEY="/absolute/dir", the last one winning. Empty
// when there is no such line or its value is neither form.
std::optional<std::filesystem::path> FindInUserDirsFile(std::string_view text, std::string_view key,
                                                        const std::filesystem::path& home);

// $HOME, else the account's home directory.
std::filesystem::path Home();

}  // namespace cvx::UserDirs
