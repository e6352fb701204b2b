/*
 * Keys a single picture from the command line. Arguments that can be judged alone are checked
 * first, then the stored settings are loaded and overridden, and the picture and background are
 * read. Only after all that is the mask computed, so a bad argument or unreadable input leaves no
 * output behind. The mask then feeds the mask file, the composite and the printed share of
 * backdrop.
 */
#include "app/KeyCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/DataDirCheck.h"
#include "imaging/FrameOperations.h"
#include "model/AppData.h"
#include "model/BackgroundsList.h"
#include "platform/gpu/RenderTexturePool.h"
#include "platform/os/Paths.h"
#include "platform/render/PngWriter.h"

namespace cvx {

namespace {

int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "clayvoxen key: %s\n"
                 "Usage: clayvoxen key PICTURE.jpg [--background ID|FILE] [--pick X,Y | --color R,G,B]\n"
                 "                     [--tolerance T] [-o COMPOSITE.jpg] [--mask MASK.png]\n",
                 message.c_str());
    return 64;
}

int FileError(const std::string& message) {
    std::fprintf(stderr, "clayvoxen key: %s\n", message.c_str());
    return 2;
}

// "A,B" or "A,B,C" of whole numbers, nothing else.
std::optional<std::vector<long>> Numbers(const std::string& text, size_t count) {
    std::vector<long> out;
    const char* p = text.c_str();
    while (true) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // No digits at this position, as in "1,,2" or after a trailing comma, makes the whole text
        // invalid.
        if (end == p) return std::nullopt;
        // A number too large for long comes back as the largest long, which the callers' range
        // checks then reject.
        out.push_back(v);
        if (*end == '\0') break;
        if (*end != ',') return std::nullopt;
        p = end + 1;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

// The colour picker's rule: the mean of the 5×5 pixels around (x, y),
// coordinates clamped to the picture. (x, y) counts from the top left.
Color PickColor(const PictureData& picture, int x, int y) {
    const int w = picture.width(), h = picture.height();
    double sum[3] = {0, 0, 0};
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            // At x = 0 the five columns are 0, 0, 0, 1 and 2, so the edge pixel counts three times
            // and the divisor stays 25. The picture must have at least one pixel.
            const int px = std::clamp(x + i, 0, w - 1), py = std::clamp(y + j, 0, h - 1);
            // Rows follow each other without padding, three bytes to a pixel.
            const uint8_t* p = picture.pixels() + (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 3;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
    return {static_cast<float>(sum[0] / 25 / 255), static_cast<float>(sum[1] / 25 / 255), static_cast<float>(sum[2] / 25 / 255),
            1.0f};
}

// Compares the files themselves, not the spelling of the paths, so a link to the picture is
// recognised. An output that doesn't exist yet gives an error inside and counts as different.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

int RunKeyCommand(const std::vector<std::string>& args) {
    std::string picturePath, background, pick, color, tolerance, output, maskPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options that take a value share one path: the table picks the string to fill, and null
        // means that the argument is not such an option.
        std::string* value = a == "--background" ? &background
                             : a == "--pick"     ? &pick
                             : a == "--color"    ? &color
                             : a == "--tolerance" ? &tolerance
                             : a == "-o"          ? &output
                             : a == "--mask"      ? &maskPath
                                                  : nullptr;
        if (value) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(a + " needs a value");
            *value = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option '" + a + "'");
        } else if (picturePath.empty()) {
            picturePath = a;
        } else {
            return Usage("one picture at a time");
        }
    }
    if (picturePath.empty()) return Usage("which picture?");
    if (!pick.empty() && !color.empty()) return Usage("--pick and --color both choose the key colour; give one");
    if (output.empty() && maskPath.empty()) return Usage("nothing to write: give -o COMPOSITE.jpg, --mask MASK.png or both");
    // Checked before anything is read or written, because writing the result there would destroy
    // the input.
    for (const std::string* out : {&output, &maskPath})
        if (!out->empty() && SameFile(*out, picturePath)) return Usage("will not write over the picture being keyed");

    // The stored settings, changed only for this run.
    if (!CheckDataDirReadable()) return 2;
    AlphaDetectionSettings settings = AppData::instance().alphaDetectionSettings();
    if (!tolerance.empty()) {
        char* end = nullptr;
        const float t = std::strtof(tolerance.c_str(), &end);
        // Text after the number is refused. The range test is written as a negation so that "nan",
        // which fails every comparison, is refused too.
        if (*end || !(t >= AlphaDetectionSettings::MIN_TOLERANCE && t <= AlphaDetectionSettings::MAX_TOLERANCE))
            return Usage("--tolerance needs a number from 0.05 to 0.35");
        settings.hueTolerance = t;
    }
    if (!color.empty()) {
        const auto rgb = Numbers(color, 3);
        if (!rgb || std::any_of(rgb->begin(), rgb->end(), [](long v) { return v < 0 || v > 255; }))
            return Usage("--color needs R,G,B, each 0 to 255");
        settings.greenscreenColor = {static_cast<float>((*rgb)[0]) / 255, static_cast<float>((*rgb)[1]) / 255,
                                     static_cast<float>((*rgb)[2]) / 255, 1.0f};
    }

    // The picture is loaded before --pick is handled, since the coordinates can only be checked
    // against its size.
    const Picture picture = FrameOperations::LoadTextureFromFile(picturePath);
    if (!picture) return FileError("cannot read the picture " + picturePath);
    if (!pick.empty()) {
        const auto xy = Numbers(pick, 2);
        if (!xy) return Usage("--pick needs X,Y in the picture's pixels");
        // Compared as long values before the cast to int, so a huge coordinate can't be cut down
        // to one that seems to fit.
        if ((*xy)[0] < 0 || (*xy)[1] < 0 || (*xy)[0] >= picture->width() || (*xy)[1] >= picture->height())
            return Usage("--pick " + pick + " lies outside the " + std::to_string(picture->width()) + "x" +
                         std::to_string(picture->height()) + " picture");
        settings.greenscreenColor = PickColor(*picture, static_cast<int>((*xy)[0]), static_cast<int>((*xy)[1]));
    }

    // A built-in background by id, else a picture file; the first built-in
    // one when none is named.
    std::optional<BackgroundsList> list = BackgroundsList::LoadConfigured();
    std::filesystem::path backgroundFile;
    // A given id selects its entry. With no name given, the first entry is taken, and
    // `backgroundFile` being set keeps later ones from replacing it.
    if (list) {
        const std::filesystem::path root = Paths::AssetsDir() / list->_rootFolder;
        for (const BackgroundImageDef& def : list->_backgrounds)
            if (def.uniqueId == background || (background.empty() && backgroundFile.empty())) backgroundFile = root / def.imageName;
    }
    // A name that is no built-in id is taken as a path; whether it can be read shows when it is
    // loaded.
    if (!background.empty() && backgroundFile.empty()) backgroundFile = background;
    Picture backgroundPicture;
    // A run that asks only for the mask needs no background and doesn't fail for lack of one.
    if (!output.empty()) {
        if (backgroundFile.empty()) return FileError("no background: name one with --background");
        backgroundPicture = FrameOperations::LoadTextureFromFile(backgroundFile);
        if (!backgroundPicture)
            return FileError("cannot read the background '" + background + "' (neither a built-in id nor a picture file)");
    }

    RenderTexture mask;
    FrameOperations::DetectAlpha(picture, mask, settings);
    int status = 0;
    // A failed mask doesn't stop the composite: both files are tried, and `status` keeps the
    // failure until the end.
    if (!maskPath.empty() && !WritePng(mask->picture(), maskPath)) status = FileError("cannot write the mask " + maskPath);
    if (!output.empty()) {
        const Picture composite = FrameOperations::GenerateCompositeImage(picture, mask, backgroundPicture,
                                                                          {picture->width(), picture->height()}, {}, false);
        if (!FrameOperations::SaveTextureToFile(composite, output)) status = FileError("cannot write the composite " + output);
    }
    size_t backdrop = 0;
    const PictureData& m = mask->picture();
    // The mask is bright on the subject, so bytes below 128 count as backdrop: 0, 100, 128 and 255
    // give two of four, or 50.0 %.
    for (size_t i = 0; i < m.LevelByteSize(0); ++i) backdrop += m.pixels()[i] < 128;
    RenderTexturePool::ReleaseTemporary(mask);
    if (status != 0) return status;
    // Reports the colour really used, whether stored, given or picked, scaled back from 0..1 to
    // 0..255.
    const Color& k = settings.greenscreenColor;
    std::printf("%s: key colour %ld,%ld,%ld, tolerance %.2f, %.1f %% backdrop\n", picturePath.c_str(), std::lround(k.r * 255),
                std::lround(k.g * 255), std::lround(k.b * 255), static_cast<double>(settings.hueTolerance),
                100.0 * static_cast<double>(backdrop) / static_cast<double>(std::max<size_t>(1, m.LevelByteSize(0))));
    return 0;
}

}  // namespace cvx
