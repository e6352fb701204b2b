// Draws every icon of a folder into one PNG contact sheet, so the set can be
// looked at side by side: each icon tinted on a clay-coloured tile at a large
// size, and beside it at the small size on a dark tile, in file-name order.
//
//   clayvoxen_icon_sheet ICON_DIR OUT.png [LARGE_SIZE] [SMALL_SIZE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/SvgRaster.h"
#include "platform/render/PngWriter.h"

namespace fs = std::filesystem;
using namespace cvx;

namespace {

// Lays the icons out in a grid of eight columns and composites them onto one opaque RGBA picture.
// The folder is collected and sorted first, because the number of icons fixes the sheet's height.
// Each cell then gets its two tiles before the icons are blended over them. An icon that can't be
// rasterised leaves its tiles empty and makes the exit code 1, but the rest of the sheet is still
// drawn and written.
struct Rgb {
    int r, g, b;
};

// Does no clipping: the rectangle must lie inside the sheet. Alpha is set to 255, which Blit
// relies on, as it blends colour only and leaves the sheet's alpha as it was.
void FillRect(PictureData& sheet, int x0, int y0, int w, int h, Rgb c) {
    uint8_t* px = sheet.pixels();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* o = px + (static_cast<size_t>(y) * static_cast<size_t>(sheet.width()) + static_cast<size_t>(x)) * 4;
            o[0] = static_cast<uint8_t>(c.r);
            o[1] = static_cast<uint8_t>(c.g);
            o[2] = static_cast<uint8_t>(c.b);
            o[3] = 255;
        }
}

// Straight-alpha "over" of the icon, its colour multiplied by `tint`.
void Blit(PictureData& sheet, const PictureData& icon, int x0, int y0, Rgb tint) {
    uint8_t* px = sheet.pixels();
    const uint8_t* src = icon.pixels();
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const uint8_t* s = src + (static_cast<size_t>(y) * static_cast<size_t>(icon.width()) + static_cast<size_t>(x)) * 4;
            uint8_t* o = px + (static_cast<size_t>(y0 + y) * static_cast<size_t>(sheet.width()) + static_cast<size_t>(x0 + x)) * 4;
            const int a = s[3];
            // A tint of 255 keeps a channel as it is and lower values darken it: 200 with a tint
            // of 214 gives 167.
            const int channel[3] = {s[0] * tint.r / 255, s[1] * tint.g / 255, s[2] * tint.b / 255};
            // Adding 127 rounds to nearest instead of down. The largest sum, 255 * 255 + 127,
            // still divides to 255, so the byte can't overflow.
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>((channel[i] * a + o[i] * (255 - a) + 127) / 255);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ICON_DIR OUT.png [LARGE_SIZE] [SMALL_SIZE]\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    const int large = argc > 3 ? std::atoi(argv[3]) : 64;
    const int small = argc > 4 ? std::atoi(argv[4]) : 24;
    // Text that isn't a number becomes 0 in atoi and is rejected here. A large size under 24 needs
    // an explicit small size, since the default of 24 would exceed it.
    if (large < 8 || small < 8 || large > 512 || small > large) {
        std::fprintf(stderr, "sizes out of range\n");
        return 2;
    }
    std::vector<fs::path> icons;
    std::error_code ec;
    // If the folder can't be opened, ec is set and the loop body doesn't run. The extension match
    // is case-sensitive.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".svg") icons.push_back(entry.path());
    if (ec || icons.empty()) {
        std::fprintf(stderr, "no icons in %s\n", dir.c_str());
        return 1;
    }
    // Directory iteration has no defined order, so sorting is what makes the layout repeatable.
    std::sort(icons.begin(), icons.end());

    const int pad = large / 4;
    // Three pads across: before, between and after the two icons. The defaults give a pad of 16
    // and cells of 136 by 96.
    const int cellW = large + small + 3 * pad, cellH = large + 2 * pad;
    const int columns = 8;
    // Rounds up, so 17 icons take 3 rows.
    const int rows = (static_cast<int>(icons.size()) + columns - 1) / columns;
    Picture sheet = CreatePicture(columns * cellW, rows * cellH, PixelFormat::RGBA32, false);
    FillRect(*sheet, 0, 0, sheet->width(), sheet->height(), {246, 238, 227});

    int failures = 0;
    for (size_t i = 0; i < icons.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cellW, cy = static_cast<int>(i / columns) * cellH;
        // Each tile reaches half a pad beyond its icon. By default the large tile spans x 8 to 88
        // and the small one 88 to 128, so they meet without overlapping.
        FillRect(*sheet, cx + pad / 2, cy + pad / 2, large + pad, large + pad, {196, 112, 78});
        FillRect(*sheet, cx + large + 2 * pad - pad / 2, cy + pad + (large - small) / 2 - pad / 2, small + pad,
                 small + pad, {52, 44, 40});
        std::string error;
        Picture big = SvgRaster::RasteriseFile(icons[i], large, large, &error);
        Picture little = SvgRaster::RasteriseFile(icons[i], small, small, &error);
        if (!big || !little) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        Blit(*sheet, *big, cx + pad, cy + pad, {255, 250, 242});
        Blit(*sheet, *little, cx + large + 2 * pad, cy + pad + (large - small) / 2, {255, 214, 160});
        // Prints row and column, both from zero, to find an icon on the sheet: index 9 is 1,1.
        std::printf("%zu,%zu %s\n", i / columns, i % columns, icons[i].filename().c_str());
    }
    if (!WritePng(*sheet, argv[2])) return 1;
    return failures ? 1 : 0;
}
