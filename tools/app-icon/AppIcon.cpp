// Renders the app icon's SVG into the PNG sizes a desktop's icon theme asks
// for, laid out as the theme expects: OUT_DIR/NxN/apps/NAME.png.
//
//   clayvoxen_app_icon ICON.svg OUT_DIR NAME SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/image/SvgRaster.h"
#include "platform/render/PngWriter.h"

namespace fs = std::filesystem;

// Each size is checked, rasterised from the SVG and written before the next is looked at, so a bad
// later argument leaves the earlier PNGs in place. Bad arguments return 2, a failed render or
// write returns 1.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const fs::path svg = argv[1], out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        // "64px" is refused because parsing stops at the p, and a number too large for long comes
        // back as its limit and fails the range test, so the cast to int below keeps the value.
        if (*argv[i] == '\0' || *end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "%s: bad size '%s' (8 to 1024)\n", argv[0], argv[i]);
            return 2;
        }
        const int side = static_cast<int>(size);
        std::string error;
        cvx::Picture picture = cvx::SvgRaster::RasteriseFile(svg, side, side, &error);
        if (!picture) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], svg.c_str(), error.c_str());
            return 1;
        }
        const fs::path dir = out / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        // A directory that already exists sets no error, so repeated runs work.
        if (ec || !cvx::WritePng(*picture, dir / (name + ".png"))) {
            std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
            return 1;
        }
    }
    return 0;
}
