// Writes the realistic key scenes as files, to try the keyer on them
// (`clayvoxen key`) or to look at them: for each scene NAME.jpg (the photo,
// as a camera would give it), NAME-alpha.png (its true alpha) and a line
// with the key colour a pick on the cloth finds.
//
//   clayvoxen_key_scenes OUTDIR [WIDTHxHEIGHT]
//   clayvoxen_key_scenes --jpeg IN.png OUT.jpg   (a picture for the docs,
//                                                 at JPEG quality 80)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/camera/KeyScenes.h"
#include "platform/image/JpegCodec.h"
#include "platform/os/Files.h"
#include "platform/image/ScaledImageDecoder.h"
#include "platform/render/PngWriter.h"

int main(int argc, char** argv) {
    using namespace cvx;
    if (argc == 4 && std::string(argv[1]) == "--jpeg") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        const Picture picture = DecodeImageScaled(bytes, 16384, false);
        const auto jpeg = picture ? JpegCodec::Encode(*picture, 80) : std::nullopt;
        if (!jpeg || !WriteFileAtomic(argv[3], *jpeg)) {
            std::fprintf(stderr, "cannot turn %s into %s\n", argv[2], argv[3]);
            return 2;
        }
        return 0;
    }
    int width = 1280, height = 720;
    if (argc < 2 || argc > 3 || (argc == 3 && (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 160 ||
                                               height < 90 || width > 8192 || height > 8192))) {
        std::fprintf(stderr, "usage: clayvoxen_key_scenes OUTDIR [WIDTHxHEIGHT]\n");
        return 64;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const std::string& name : KeyScenes::Names()) {
        const KeyScenes::Scene scene = KeyScenes::Render(name, width, height);
        std::string file = name;
        for (char& c : file)
            if (c == ' ') c = '-';
        // The photo is already what a JPEG file at quality 75 decodes to;
        // at 95 the file keeps that.
        const auto jpeg = JpegCodec::Encode(*scene.color, 95);
        if (!jpeg || !WriteFileAtomic(dir / (file + ".jpg"), *jpeg) || !WritePng(*scene.alpha, dir / (file + "-alpha.png"))) {
            std::fprintf(stderr, "cannot write %s\n", (dir / file).c_str());
            return 2;
        }
        std::printf("%s.jpg  key colour %ld,%ld,%ld\n", file.c_str(), std::lround(scene.keyColor.r * 255),
                    std::lround(scene.keyColor.g * 255), std::lround(scene.keyColor.b * 255));
    }
    return 0;
}
