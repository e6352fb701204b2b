/*
 * Replays a GIF onto one persistent screen and copies that screen after each frame, giving full
 * pictures that can be compared with their sources. DecodeShownFrames produces a ShownFrames, and
 * MeanPsnr checks its error text, frame count and size before handing each frame to FramePsnr.
 * Failures travel as values: a message in the result, then a negative mean.
 */
#pragma once
// Decodes a GIF with giflib into the pictures a viewer shows, frame by
// frame (offsets, transparency and disposal applied on a black screen), and
// measures them against source pictures.
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Picture.h"

namespace cvx::bench {

// When error is set, rgb is empty and the sizes are still zero, so check error first.
struct ShownFrames {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> rgb;  // one RGB24 screen per frame
    std::string error;
};

inline ShownFrames DecodeShownFrames(const std::string& path) {
    ShownFrames out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        out.error = std::string("cannot open ") + path + ": " + GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        // The message is built before closing, because DGifCloseFile frees the structure that
        // holds the code.
        out.error = std::string("cannot decode ") + path + ": " + GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    const size_t screenBytes = static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3;
    // The screen outlives each frame, so a frame covering only part of it keeps the earlier pixels
    // elsewhere.
    std::vector<uint8_t> screen(screenBytes, 0), saved;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        // A frame's own colour table wins over the file's shared one.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        GraphicsControlBlock control{};
        // A frame without a control block keeps this default, which matches no colour index, so
        // all its pixels are opaque.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        // The copy must be taken before drawing, as it is what the screen returns to afterwards.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = screen;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int sx = d.Left + x, sy = d.Top + y;
                if (sx >= out.width || sy >= out.height) continue;
                const int index = image.RasterBits[y * d.Width + x];
                // Skipped pixels let the earlier picture show through.
                if (index == control.TransparentColor || !map || index >= map->ColorCount) continue;
                uint8_t* o = screen.data() + (static_cast<size_t>(sy) * static_cast<size_t>(out.width) +
                                              static_cast<size_t>(sx)) * 3;
                o[0] = map->Colors[index].Red;
                o[1] = map->Colors[index].Green;
                o[2] = map->Colors[index].Blue;
            }
        // Disposal prepares the screen for the next frame, so the shown picture is stored first.
        out.rgb.push_back(screen);
        // Only the frame's own rectangle, cut to the screen, goes back to black.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < std::min(out.height, d.Top + d.Height); ++y)
                for (int x = d.Left; x < std::min(out.width, d.Left + d.Width); ++x)
                    for (int k = 0; k < 3; ++k)
                        screen[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 3 +
                               static_cast<size_t>(k)] = 0;
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            screen = saved;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

// Peak signal-to-noise ratio of one shown frame against its RGB24 source,
// over the source's area; 99 dB for identical pictures.
inline double FramePsnr(const std::vector<uint8_t>& shown, int shownWidth, const PictureData& source) {
    double sum = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width() * 3; ++x) {
            const double a = shown[static_cast<size_t>(y) * static_cast<size_t>(shownWidth) * 3 + static_cast<size_t>(x)];
            const double b = source.pixels()[static_cast<size_t>(y) * static_cast<size_t>(source.width()) * 3 +
                                             static_cast<size_t>(x)];
            sum += (a - b) * (a - b);
        }
    const double mse = sum / (static_cast<double>(source.width()) * source.height() * 3);
    // Identical pictures would divide by zero, hence the fixed value.
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The mean of the per-frame PSNRs; negative when the GIF does not hold one
// frame per source of at least the source's size.
inline double MeanPsnr(const ShownFrames& gif, const std::vector<PictureData>& sources) {
    if (!gif.error.empty() || gif.rgb.size() != sources.size()) return -1;
    double total = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].width() > gif.width || sources[i].height() > gif.height) return -1;
        total += FramePsnr(gif.rgb[i], gif.width, sources[i]);
    }
    return total / static_cast<double>(sources.size());
}

}  // namespace cvx::bench
