/*
 * Checks a level meter whose bar jumps up to louder levels and sinks towards quieter ones with the
 * time that frames take. The fixture hangs a fill under a meter and reads the shown level from the
 * fill's top anchor, 0 to 1.
 */
#include <gtest/gtest.h>

#include "../platform/engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/LevelMeter.h"

namespace cvx {
namespace {

class LevelMeterTest : public test::EngineTest {
protected:
    LevelMeterTest() {
        GameObject* meter = engine().activeScene().CreateGameObject("Meter");
        meter->AddComponent<RectTransform>()->setSizeDelta({20, 100});
        GameObject* fill = engine().activeScene().CreateGameObject("Fill");
        m_fillRect = fill->AddComponent<RectTransform>();
        fill->SetParent(meter);
        m_meter = meter->AddComponent<LevelMeter>();
        m_meter->m_fill = fill->AddComponent<Image>();
        Frame();
    }
    float FillTop() const { return m_fillRect->anchorMax().y; }

    LevelMeter* m_meter = nullptr;
    RectTransform* m_fillRect = nullptr;
};

TEST_F(LevelMeterTest, RisesAtOnceAndFallsAtItsRate) {
    EXPECT_FLOAT_EQ(FillTop(), 0);
    Frame(0.1);
    m_meter->SetLevel(0.6f);
    EXPECT_FLOAT_EQ(FillTop(), 0.6f);
    EXPECT_EQ(m_meter->m_fill->color(), m_meter->m_color);

    Frame(0.1);
    // One 0.1 s frame allows a fall of 1.5 × 0.1 = 0.15, so 0.6 sinks to 0.45.
    m_meter->SetLevel(0.0f);  // falls 1.5 a second
    EXPECT_NEAR(FillTop(), 0.45f, 1e-5);
    Frame(0.1);
    // Falling alone would give 0.45 - 0.15 = 0.30, which 0.5 exceeds.
    m_meter->SetLevel(0.5f);  // a louder level than what is shown wins
    EXPECT_FLOAT_EQ(FillTop(), 0.5f);

    m_meter->SetLevel(3.0f);  // clipped to full, in the hot colour
    EXPECT_FLOAT_EQ(FillTop(), 1.0f);
    EXPECT_EQ(m_meter->m_fill->color(), m_meter->m_hotColor);
    // No frame passes before the check, so Clear empties the bar without the gradual fall.
    m_meter->Clear();
    EXPECT_FLOAT_EQ(FillTop(), 0);
    EXPECT_FLOAT_EQ(m_fillRect->offsetMax().y, 0);
}

}  // namespace
}  // namespace cvx
