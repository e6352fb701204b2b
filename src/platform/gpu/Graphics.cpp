/*
 * Runs material kernels over render targets and copies pixels back from the active one. Blit binds
 * the source, builds a PassContext and calls the kernel, which can split its rows through
 * RunBands; ReadPixels splits its own copying the same way. The thread limit and the active target
 * are process-wide state: the limit is read anew by each RunBands call, and the active target is
 * used only by read-back, not by Blit.
 */
#include "platform/gpu/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/core/WorkerPool.h"
#include "platform/gpu/KernelTargets.h"
#include "platform/gpu/ShaderProperty.h"

namespace cvx {

namespace {
std::atomic<size_t> g_threadLimit{0};
RenderTexture g_active;

// Bands of at least this many rows: fewer would cost more in hand-over than
// they gain.
constexpr int MIN_BAND_ROWS = 8;
}  // namespace

void PassContext::RunBands(int rows, BandBody body) {
    if (rows <= 0) return;
    const size_t limit = Graphics::passThreadLimit();
    const size_t threads = limit == 0 ? WorkerCount() : std::min(limit, WorkerCount());
    // Fewer than 16 rows cannot make two bands of the minimum height, so the calling thread does
    // them all.
    if (threads <= 1 || rows < 2 * MIN_BAND_ROWS) {
        body(0, rows);
        return;
    }
    // A few bands a thread, so that one slow thread does not hold up the rest.
    const int bands = std::clamp(static_cast<int>(threads) * 3, 1, rows / MIN_BAND_ROWS);
    struct Split {
        BandBody body;
        int rows, per;
    } split{body, rows, (rows + bands - 1) / bands};
    // Rounding up the band height can leave fewer bands than planned. For 81 rows and 4 threads,
    // 12 bands are cut to 10 of 9 rows, and 9 of them already cover everything; a tenth would
    // start at row 81.
    const size_t count = static_cast<size_t>((rows + split.per - 1) / split.per);
    // `split` and the borrowed body live on the callers' stacks, so ParallelFor must not return
    // before the last band is done.
    const Split* s = &split;  // one pointer: the pool's function keeps it without allocating
    ParallelFor(count, [s](size_t i) {
        const int first = static_cast<int>(i) * s->per;
        s->body(first, std::min(s->rows, first + s->per));
    });
}

namespace Graphics {

int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

void Blit(const Texture& source, const RenderTexture& target, Material& material) {
    if (!target || !material.kernel()) return;
    // The binding stays after the pass, so the material holds this source until another texture
    // replaces it.
    material.SetTexture(MainTexId(), source);
    PassContext pass{material, source, *target};
    material.kernel()(pass);
}

const RenderTexture& activeRenderTarget() { return g_active; }
void SetActiveRenderTarget(RenderTexture target) { g_active = std::move(target); }

void SetPassThreadLimit(size_t threads) { g_threadLimit = threads; }
size_t passThreadLimit() { return g_threadLimit; }

namespace {
CVX_KERNEL_ROW void DropAlphaRow(const uint8_t* __restrict src, uint8_t* __restrict dst, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        dst[3 * i] = src[4 * i];
        dst[3 * i + 1] = src[4 * i + 1];
        dst[3 * i + 2] = src[4 * i + 2];
    }
}

// One row of n pixels from the target's layout into the picture's.
void ConvertRow(const uint8_t* src, int srcBpp, uint8_t* dst, int dstBpp, int n) {
    const auto count = static_cast<size_t>(n);
    if (srcBpp == dstBpp) {
        std::memcpy(dst, src, count * static_cast<size_t>(dstBpp));
    } else if (srcBpp == 4 && dstBpp == 3) {
        DropAlphaRow(src, dst, count);
    } else if (srcBpp == 1) {
        const auto db = static_cast<size_t>(dstBpp);
        for (size_t i = 0; i < count; ++i) {
            // Grey goes into the colour channels only; a fourth byte is alpha and is set to 255
            // below.
            for (size_t c = 0; c < db && c < 3; ++c) dst[db * i + c] = src[i];
            if (db == 4) dst[db * i + 3] = 255;
        }
    } else {  // RGBA to a single channel: its red
        for (size_t i = 0; i < count; ++i) dst[i] = src[4 * i];
    }
}
}  // namespace

bool ReadPixels(PictureData& into, int x, int y, int width, int height, int destX, int destY) {
    if (!g_active) return false;
    const PictureData& src = g_active->picture();
    // Clip the area to the source, then to the destination.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, src.width()), y1 = std::min(y + height, src.height());
    // Moves the destination by what was cut off the source. With x = -10, width = 50 and destX =
    // -15, x0 becomes 0 and destX -5; the next step then makes them 5 and 0, so source column 5
    // lands in column 0.
    destX += x0 - x;
    destY += y0 - y;
    if (destX < 0) {
        x0 -= destX;
        destX = 0;
    }
    if (destY < 0) {
        y0 -= destY;
        destY = 0;
    }
    // Uses the adjusted x0 and destX, so it has to follow both shifts.
    x1 = std::min(x1, x0 + into.width() - destX);
    y1 = std::min(y1, y0 + into.height() - destY);
    // No overlap still counts as success, and returning here leaves the mip levels untouched.
    if (x1 <= x0 || y1 <= y0) return true;

    const int srcBpp = BytesPerPixel(src.format()), dstBpp = BytesPerPixel(into.format());
    const size_t srcStride = static_cast<size_t>(src.width()) * static_cast<size_t>(srcBpp);
    const size_t dstStride = static_cast<size_t>(into.width()) * static_cast<size_t>(dstBpp);
    const uint8_t* sp = src.pixels();
    // Fetched once before the bands start, because this call changes the picture's state and the
    // bands run in parallel.
    uint8_t* dp = into.pixels();  // marks the mip levels stale
    const int rows = y1 - y0, n = x1 - x0;
    ForBands(rows, [&](int first, int end) {
        for (int r = first; r < end; ++r)
            ConvertRow(sp + static_cast<size_t>(y0 + r) * srcStride + static_cast<size_t>(x0) * static_cast<size_t>(srcBpp),
                       srcBpp,
                       dp + static_cast<size_t>(destY + r) * dstStride + static_cast<size_t>(destX) * static_cast<size_t>(dstBpp),
                       dstBpp, n);
    });
    return true;
}

}  // namespace Graphics
}  // namespace cvx
