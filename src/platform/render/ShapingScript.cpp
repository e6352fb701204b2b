/*
 * Walks the text one code point at a time and stops at the first that lies in a listed block, so
 * bytes after that match are not checked.
 */
#include "platform/render/ShapingScript.h"

#include <cstdint>

namespace cvx {
namespace {
struct ScriptBlock {
    uint32_t first, last;
    const char* tag;
};

// The Indic blocks of the Basic Multilingual Plane, 128 code points each.
constexpr ScriptBlock kBlocks[] = {
    {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0A00, 0x0A7F, "Guru"},
    {0x0A80, 0x0AFF, "Gujr"}, {0x0B00, 0x0B7F, "Orya"}, {0x0B80, 0x0BFF, "Taml"},
    {0x0C00, 0x0C7F, "Telu"}, {0x0C80, 0x0CFF, "Knda"}, {0x0D00, 0x0D7F, "Mlym"},
};
constexpr const char* kUnknown = "Zzzz";
}  // namespace

const char* ShapingScript(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) return kUnknown;
        // Keeps the payload bits of the first byte, then appends six per following byte: E0 A4 95
        // gives 0, 0x24, 0x915, which is "Deva".
        uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const uint32_t next = static_cast<unsigned char>(utf8[i + k]);
            if ((next >> 6) != 0x2) return kUnknown;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        for (const auto& block : kBlocks)
            if (cp >= block.first && cp <= block.last) return block.tag;
        i += length;
    }
    return kUnknown;
}

}  // namespace cvx
