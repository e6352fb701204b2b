#pragma once
// Built-in backgrounds of solid colours for the green-screen tests.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/Pictures.h"
#include "model/FrameOperations.h"
#include "model/GreenscreenBackgroundProvider.h"
#include "platform/image/Picture.h"

namespace cvx::test {

// Gives `provider` a catalogue of three built-in backgrounds of 64×36 in
// solid colours, "blue", "red" and "white" in that order, saved under
// `assets`/bg.
inline void AddSolidBackgrounds(GreenscreenBackgroundProvider& provider, const std::filesystem::path& assets) {
    provider._backgroundsList._rootFolder = "bg";
    const struct {
        const char* id;
        uint8_t r, g, b;
    } colours[] = {{"blue", 0, 0, 255}, {"red", 255, 0, 0}, {"white", 255, 255, 255}};
    for (const auto& c : colours) {
        const std::string file = std::string(c.id) + ".jpg";
        EXPECT_TRUE(FrameOperations::SaveTextureToFile(SolidPicture(64, 36, c.r, c.g, c.b), assets / "bg" / file));
        provider._backgroundsList._backgrounds.push_back({c.id, file, file, false, {}});
    }
}

}  // namespace cvx::test
