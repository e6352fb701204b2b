/*
 * Tests the id as a whole first, then byte by byte.
 */
#include "model/StoredIds.h"

namespace cvx {

bool IsValidStoredId(std::string_view id) {
    if (id.empty() || id.size() > 255 || id == "." || id == "..") return false;
    for (char c : id) {
        // Where char is signed, UTF-8 bytes would be negative and fail the 0x20 test.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

}  // namespace cvx
