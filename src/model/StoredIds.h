#pragma once
// Ids read from files become file and directory names, so they are checked
// before use. The GUID form is not demanded: older files still load.
#include <string_view>

namespace cvx {

// Not empty, at most 255 bytes, no '/', '\\', NUL or control characters,
// and not "." or "..".
bool IsValidStoredId(std::string_view id);

}  // namespace cvx
