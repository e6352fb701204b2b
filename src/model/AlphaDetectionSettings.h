#pragma once
// The green-screen key: colour and hue tolerance.
#include "platform/core/Color.h"

namespace cvx {

class RecordView;
class StoredWriter;

class AlphaDetectionSettings {
public:
    static constexpr float MIN_TOLERANCE = 0.05f;
    static constexpr float MAX_TOLERANCE = 0.35f;

    Color greenscreenColor{0.389f, 0.784f, 0.294f, 1.0f};
    float hueTolerance = 0.15f;

    bool isValid() const { return hueTolerance != 0.0f; }
    // The minimum brightness handed to the key: from the key colour's own
    // brightness at the lowest tolerance down to 0.2 at the highest.
    float preferredMinBrightness() const;

    static AlphaDetectionSettings Read(const RecordView& v);
    void Write(StoredWriter& w, const char* member) const;

private:
    static constexpr float MIN_USEFUL_BRIGHTNESS = 0.2f;
};

}  // namespace cvx
