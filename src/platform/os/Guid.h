#pragma once
#include <string>

namespace cvx {
// A random (version 4) GUID in the 36-character lowercase 8-4-4-4-12 form.
std::string NewGuid();
}  // namespace cvx
