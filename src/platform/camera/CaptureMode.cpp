/*
 * Flattens the formats a webcam lists into candidates, each with one format, one size and its
 * rates, and narrows them in three passes: size, format, rate. Candidates point into the caller's
 * format list, so that list must stay unchanged during the choice, while the mode returned holds
 * copies. The option methods then write the mode as text for FFmpeg.
 */
#include "platform/camera/CaptureMode.h"

#include <algorithm>
#include <cstdlib>

namespace cvx {

namespace {

struct Candidate {
    const V4l2Format* format;
    int width;
    int height;
    std::vector<V4l2Rate> rates;
};

// Adds up both differences: for a wish of 1280x720, 1280x960 is 240 away and 960x720 is 320 away.
int Distance(const Candidate& c, int w, int h) { return std::abs(c.width - w) + std::abs(c.height - h); }

int64_t Area(const Candidate& c) { return static_cast<int64_t>(c.width) * c.height; }

// Gives 0 for a candidate without rates, which therefore keeps up with no wish.
double BestRate(const Candidate& c) {
    double best = 0;
    for (const auto& r : c.rates) best = std::max(best, r.value());
    return best;
}

// 29.97 fps keeps up with a wish of 30.
bool KeepsUp(double rate, double wish) { return rate >= wish * 0.99; }

// Steps count from low, not from 0, and round down: 50 with low 10 and step 16 gives 10 + 40 / 16
// * 16 = 42. Needs low <= high and a step other than 0.
int Snap(int value, int low, int high, int step) {
    value = std::clamp(value, low, high);
    return low + (value - low) / step * step;
}

std::vector<Candidate> Candidates(const std::vector<V4l2Format>& formats, int w, int h) {
    std::vector<Candidate> out;
    for (const auto& f : formats) {
        if (f.fourcc != FOURCC_MJPEG && f.fourcc != FOURCC_YUYV) continue;
        if (f.stepwise && f.sizes.size() == 2) {
            // The offered size nearest to the request; the rates of the
            // range's ends are all that is known.
            const auto& lo = f.sizes[0];
            const auto& hi = f.sizes[1];
            Candidate c{&f, Snap(w, lo.width, hi.width, f.stepWidth), Snap(h, lo.height, hi.height, f.stepHeight), {}};
            for (const auto& s : f.sizes) c.rates.insert(c.rates.end(), s.rates.begin(), s.rates.end());
            out.push_back(std::move(c));
            continue;
        }
        for (const auto& s : f.sizes) out.push_back({&f, s.width, s.height, s.rates});
    }
    return out;
}

}  // namespace

std::string CaptureMode::inputFormatOption() const { return fourcc == FOURCC_MJPEG ? "mjpeg" : "yuyv422"; }

std::string CaptureMode::videoSizeOption() const { return std::to_string(width) + "x" + std::to_string(height); }

std::string CaptureMode::framerateOption() const {
    if (rate.numerator == 0) return {};
    if (rate.denominator == 1) return std::to_string(rate.numerator);
    // The fraction keeps the rate exact: 30000/1001 has no finite decimal form.
    return std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator);
}

std::optional<CaptureMode> ChooseCaptureMode(const std::vector<V4l2Format>& formats, int requestedWidth,
                                             int requestedHeight, int requestedFPS) {
    const int w = requestedWidth > 0 ? requestedWidth : 640;
    const int h = requestedHeight > 0 ? requestedHeight : 480;
    const double fps = requestedFPS > 0 ? requestedFPS : 30;
    const auto candidates = Candidates(formats, w, h);
    if (candidates.empty()) return std::nullopt;

    // The nearest size; between two as near, the larger.
    const Candidate* nearest = &candidates.front();
    for (const auto& c : candidates) {
        const int d = Distance(c, w, h), dn = Distance(*nearest, w, h);
        // For a wish of 1000x700, 900x600 and 1100x800 are both 200 away, so the larger wins. When
        // the areas match too, the earlier candidate stays.
        if (d < dn || (d == dn && Area(c) > Area(*nearest))) nearest = &c;
    }
    // At that size: a format that reaches the rate, YUYV before MJPEG;
    // otherwise the one that comes closest.
    const Candidate* chosen = nullptr;
    for (const auto& c : candidates) {
        if (c.width != nearest->width || c.height != nearest->height) continue;
        if (!chosen) {
            chosen = &c;
            continue;
        }
        const bool reaches = KeepsUp(BestRate(c), fps), chosenReaches = KeepsUp(BestRate(*chosen), fps);
        // With a wish of 30 at one size, YUYV at 10 and MJPEG at 30 gives MJPEG. If both reach 30,
        // YUYV wins; if both stop at 15, the last branch settles on MJPEG. The order of the list
        // does not change these outcomes.
        if (reaches != chosenReaches) {
            if (reaches) chosen = &c;
        } else if (reaches) {
            if (c.format->fourcc == FOURCC_YUYV && chosen->format->fourcc != FOURCC_YUYV) chosen = &c;
        } else if (BestRate(c) > BestRate(*chosen) ||
                   (BestRate(c) == BestRate(*chosen) && c.format->fourcc == FOURCC_MJPEG)) {
            chosen = &c;
        }
    }

    CaptureMode mode{chosen->format->fourcc, chosen->width, chosen->height, {0, 1}};
    // The slowest rate that keeps up with the request, else the fastest there is.
    const V4l2Rate* pick = nullptr;
    for (const auto& r : chosen->rates) {
        if (r.numerator == 0) continue;
        const bool enough = KeepsUp(r.value(), fps);
        if (!pick) {
            pick = &r;
            continue;
        }
        const bool pickEnough = KeepsUp(pick->value(), fps);
        // With 15, 30 and 60 offered and a wish of 20, 15 is picked first, 30 replaces it, and 60
        // is passed over as faster than needed. With a wish of 90 none is enough, and the next
        // line climbs to 60.
        if (enough && (!pickEnough || r.value() < pick->value())) pick = &r;
        if (!enough && !pickEnough && r.value() > pick->value()) pick = &r;
    }
    if (pick) mode.rate = *pick;
    return mode;
}

}  // namespace cvx
