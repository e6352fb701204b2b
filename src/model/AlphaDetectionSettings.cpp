/*
 * Derives the brightness floor for the green-screen key from the key colour and hue tolerance, and
 * converts those two settings to and from the stored record. Read looks up by name the same
 * members that Write puts out.
 */
#include "model/AlphaDetectionSettings.h"

#include <algorithm>

#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

// The base is 0.7 times the smaller of saturation and value, at least 0.2, then blended towards
// 0.2 as tolerance grows. The default colour has value 0.784 and saturation 0.625, so base 0.4375;
// tolerance 0.15 gives t = 1/3 and a result of about 0.358.
float AlphaDetectionSettings::preferredMinBrightness() const {
    const float r = greenscreenColor.r, g = greenscreenColor.g, b = greenscreenColor.b;
    const float value = std::max({r, g, b});
    const float minimum = std::min({r, g, b});
    const float saturation = value > 0.0f ? (value - minimum) / value : 0.0f;
    const float base = std::max(0.7f * std::min(saturation, value), MIN_USEFUL_BRIGHTNESS);
    const float t = std::clamp((hueTolerance - MIN_TOLERANCE) / (MAX_TOLERANCE - MIN_TOLERANCE), 0.0f, 1.0f);
    return base + (0.2f - base) * t;
}

AlphaDetectionSettings AlphaDetectionSettings::Read(const RecordView& v) {
    AlphaDetectionSettings s;
    // Drops the default green first, so a short colour record cannot mix stored channels with
    // default ones.
    s.greenscreenColor = {};
    if (auto color = v.Record("greenscreenColor")) {
        const auto c = color->NamelessFloats();
        if (c.size() > 0) s.greenscreenColor.r = c[0];
        if (c.size() > 1) s.greenscreenColor.g = c[1];
        if (c.size() > 2) s.greenscreenColor.b = c[2];
        if (c.size() > 3) s.greenscreenColor.a = c[3];
    }
    s.hueTolerance = v.Float("hueTolerance");
    return s;
}

void AlphaDetectionSettings::Write(StoredWriter& w, const char* member) const {
    w.BeginRecord(member, "AlphaDetectionSettings");
    w.BeginValue("greenscreenColor", "Color");
    w.NamelessFloat(greenscreenColor.r);
    w.NamelessFloat(greenscreenColor.g);
    w.NamelessFloat(greenscreenColor.b);
    w.NamelessFloat(greenscreenColor.a);
    w.End();
    w.Float("hueTolerance", hueTolerance);
    w.End();
}

}  // namespace cvx
