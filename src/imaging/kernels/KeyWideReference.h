#pragma once
// The strongest colour within about 64 pixels of every part of a picture,
// for the alpha of wide soft regions (motion blur) where no pixel of the
// subject's pure colour lies close enough for the 5×5 neighbourhood to
// see. Sampled every 16th pixel each way into cells of 32×32 pixels, then
// each cell takes the strongest of the cells up to two away (64 to 95
// pixels): about 1/256 of the work of the chroma itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/kernels/KeyChroma.h"

namespace cvx::kernels {

// A pixel's place against the key, in eighths of a level.
struct ChromaPoint {
    int16_t towardsGrey = 0, across = 0;  // both >= 0
    uint8_t luma = 0;
};

ChromaPoint MeasureChroma(const uint8_t* rgb, const KeyChroma& k);

struct WideCell {
    ChromaPoint strongest;  // the largest towardsGrey + across around the cell
    uint8_t cloth = 0;      // the brightest backdrop luma around it (0: none)
    bool active = false;    // the cell holds colour, but none near that strength
};

class WideReference {
public:
    static constexpr int CELL = 32;  // pixels, a power of two

    static constexpr int STEP = 16;  // between samples

    // `row(y)` gives the picture's row y (at the target's size) as RGB(A)
    // of `bpp` bytes a pixel. The cells are laid from the picture's centre,
    // so a centred crop of a picture sees the same cells where they overlap
    // (the live preview keys the whole picture, a capture its crop).
    template <class RowOf>
    void Build(int width, int height, int bpp, const KeyChroma& k, RowOf&& row) {
        Resize(width, height);
        const int firstX = Phase(shiftX_), firstY = Phase(shiftY_);
        for (int y = firstY; y < height; y += STEP) SampleRow((y + shiftY_) / CELL, row(y), width, bpp, firstX, k);
        Spread();
    }

    // The cells of row y, from the one of its first pixel on; a cell is
    // `active` where its pixels need the wide look.
    const WideCell* CellsOfRow(int y) const {
        return cells_.data() + static_cast<size_t>((y + shiftY_) / CELL) * static_cast<size_t>(columns_) +
               static_cast<size_t>(shiftX_ / CELL);
    }
    // Where the first cell of a row ends.
    int FirstCellEnd() const { return CELL - shiftX_ % CELL; }

private:
    void Resize(int width, int height);
    void SampleRow(int cy, const uint8_t* row, int width, int bpp, int firstX, const KeyChroma& k);
    void Spread();
    // The first pixel at STEP / 2 into a cell, for a grid shifted by `shift`.
    static int Phase(int shift) { return ((STEP / 2 - shift) % STEP + STEP) % STEP; }

    int columns_ = 0, rows_ = 0;
    int shiftX_ = 0, shiftY_ = 0;  // pixel x lies in cell (x + shiftX_) / CELL
    std::vector<WideCell> cells_, spread_;
    std::vector<int16_t> own_;  // each cell's own strongest
    std::vector<uint8_t> gathered_;  // one row's samples
};

// Over a run of pixels of one cell (RGB, 3 bytes a pixel, with the
// detection's excess, luma and floor alpha): an `eligible` pixel that is a
// mix of the cloth and the cell's strongest colour takes its share of that
// colour as its alpha where that is less than `out` holds. Another hue, or
// a pixel as dark as a shade of that colour rather than a mix with the
// cloth, keeps its alpha.
void WideRow(const uint8_t* rgb, const int16_t* excess, const uint8_t* luma, const uint8_t* eligible, const uint8_t* dark,
             uint8_t* out, int n, const KeyChroma& k, const WideCell& c);

// The excess (eighths of a level) from which WideRow leaves a pixel alone.
int WideLimit(const WideCell& c);

}  // namespace cvx::kernels
