/*
 * Translates control roles to and from their text names, and fits requested values to what a
 * control accepts. Both name lookups scan one table, so a role written out by name reads back as
 * the same role. Find works on top of whatever List a backend implements.
 */
#include "platform/camera/CameraControls.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace cvx {

namespace {

constexpr std::pair<CameraControlRole, const char*> kRoleNames[] = {
    {CameraControlRole::Other, "other"},
    {CameraControlRole::AutoExposure, "auto-exposure"},
    {CameraControlRole::Exposure, "exposure"},
    {CameraControlRole::AutoWhiteBalance, "auto-white-balance"},
    {CameraControlRole::WhiteBalance, "white-balance"},
    {CameraControlRole::AutoFocus, "auto-focus"},
    {CameraControlRole::Focus, "focus"},
    {CameraControlRole::AutoGain, "auto-gain"},
    {CameraControlRole::Gain, "gain"},
    {CameraControlRole::PowerLineFrequency, "power-line-frequency"},
};

}  // namespace

const char* CameraControlRoleName(CameraControlRole role) {
    for (const auto& [r, name] : kRoleNames)
        if (r == role) return name;
    return "other";
}

std::optional<CameraControlRole> CameraControlRoleFromName(const std::string& name) {
    for (const auto& [r, n] : kRoleNames)
        if (name == n) return r;
    return std::nullopt;
}

int32_t CameraControlInfo::Nearest(int32_t value) const {
    if (kind == CameraControlKind::Menu) {
        if (menu.empty()) return value;
        // The strict comparison keeps the earlier item on a tie: with items 1 then 3, a value of 2
        // gives 1.
        const CameraControlMenuItem* best = &menu.front();
        for (const auto& item : menu)
            if (std::llabs(static_cast<long long>(item.value) - value) <
                std::llabs(static_cast<long long>(best->value) - value))
                best = &item;
        return best->value;
    }
    if (kind == CameraControlKind::Boolean) return value != 0 ? 1 : 0;
    // std::clamp is undefined for reversed bounds, so such a control passes the value through.
    if (maximum < minimum) return value;
    const long long clamped = std::clamp<long long>(value, minimum, maximum);
    if (step <= 1) return static_cast<int32_t>(clamped);
    // Steps count from the minimum; 64-bit so that wide ranges cannot overflow.
    const long long offset = clamped - minimum;
    long long snapped = minimum + (offset + step / 2) / step * step;
    // Rounding up can pass a maximum that is not on a step: range 0 to 10, step 4, value 10 gives
    // 12, then 8.
    if (snapped > maximum) snapped -= step;
    return static_cast<int32_t>(snapped);
}

// Asks List afresh on each call and returns a copy of the first match.
std::optional<CameraControlInfo> CameraControls::Find(CameraControlRole role) {
    for (auto& info : List())
        if (info.role == role) return info;
    return std::nullopt;
}

}  // namespace cvx
