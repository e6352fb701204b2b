/*
 * Draws 16 random bytes, marks them as a version 4 GUID and prints them in hex.
 */
#include "platform/os/Guid.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>

namespace cvx {

std::string NewGuid() {
    std::array<uint8_t, 16> b{};
    // A failed or short read is replaced whole from a generator seeded once.
    if (::getrandom(b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) {
        static std::mt19937_64 fallback{std::random_device{}()};
        for (auto& x : b) x = static_cast<uint8_t>(fallback());
    }
    // Sets the version and variant bits: 0xFF becomes 0x4F here and 0xBF in byte 8.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(hex[b[i] >> 4]);
        s.push_back(hex[b[i] & 0x0F]);
    }
    return s;
}

}  // namespace cvx
