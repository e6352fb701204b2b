/*
 * Holds two inclusive 32-bit ends, so a single index has start equal to end and an empty range has
 * end one below start. The count, the validity and the hash are all worked out from those two ends
 * on demand.
 */
#pragma once
// An inclusive range of indices.
#include <cstdint>
#include <functional>
#include <string>

namespace cvx {

struct IntRange {
    int32_t start = 0;
    int32_t end = 0;

    constexpr IntRange() = default;
    constexpr IntRange(int32_t s, int32_t e) : start(s), end(e) {}
    static constexpr IntRange FromStartToEnd(int32_t s, int32_t e) { return {s, e}; }
    static constexpr IntRange invalid() { return {-1, -1}; }

    // Computed in 64 bits so that extreme ends cannot overflow.
    constexpr int64_t count() const { return static_cast<int64_t>(end) - start + 1; }
    // start 3 with c 4 gives end 6; c 0 gives end 2, which is an empty range.
    void setCount(int32_t c) { end = static_cast<int32_t>(static_cast<int64_t>(start) + c - 1); }
    // invalid() has a count of 1, so it is the start test that rejects it.
    constexpr bool isValid() const { return start >= 0 && count() > 0; }
    constexpr bool IsInside(int32_t index) const { return start <= index && index <= end; }

    friend constexpr bool operator==(IntRange a, IntRange b) { return a.start == b.start && a.end == b.end; }

    // start * end * 12397 in wrapping 32-bit arithmetic.
    int32_t GetHashCode() const {
        const uint32_t h = static_cast<uint32_t>(start) * static_cast<uint32_t>(end) * 12397u;
        return static_cast<int32_t>(h);
    }
    std::string ToString() const { return "Range: " + std::to_string(start) + " - " + std::to_string(end); }
};

}  // namespace cvx

template <>
struct std::hash<cvx::IntRange> {
    // The step through uint32_t keeps a negative hash from being sign-extended in a 64-bit size_t.
    size_t operator()(cvx::IntRange v) const noexcept { return static_cast<uint32_t>(v.GetHashCode()); }
};
