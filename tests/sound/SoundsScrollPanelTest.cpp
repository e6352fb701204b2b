#include <gtest/gtest.h>

#include <vector>

#include "SoundStripRig.h"

namespace cvx {
namespace {

using test::SoundStripTest;

TEST_F(SoundStripTest, BarsSpanTheirFramesOnTracksAndCycleColours) {
    // 1 s sounds on frames 0 and 1 overlap at 5 fps; the one on frame 7 fits
    // on the first track again; frame 9's is the fourth sound.
    Load({1.0f, 1.0f, 0, 0, 0, 0, 0, 1.0f, 0, 0.1f});
    EXPECT_EQ(strip->cellTracks(), (std::vector<int>{0, 1, -1, -1, -1, -1, -1, 0, -1, 1}));
    EXPECT_FLOAT_EQ(Bar(0)->anchoredPosition().y, -6);
    EXPECT_FLOAT_EQ(Bar(1)->anchoredPosition().y, -11);
    EXPECT_FLOAT_EQ(Bar(7)->anchoredPosition().y, -6);
    EXPECT_FLOAT_EQ(Bar(0)->sizeDelta().x, 102 * 6 - 2);  // six cells and the gaps between them
    EXPECT_FLOAT_EQ(Bar(9)->sizeDelta().x, 100);          // 0.1 s: its own frame
    EXPECT_FLOAT_EQ(Bar(0)->sizeDelta().y, 4);            // the height stays
    EXPECT_EQ(Cell(0)->lengthIndicatorImage->color(), kRed);
    EXPECT_EQ(Cell(1)->lengthIndicatorImage->color(), kGreen);
    EXPECT_EQ(Cell(7)->soundIndicator->color(), kBlue);
    EXPECT_EQ(Cell(9)->lengthIndicatorImage->color(), kRed);
    EXPECT_TRUE(Bar(0)->gameObject().activeSelf());
    EXPECT_FALSE(Bar(2)->gameObject().activeSelf());
    EXPECT_FALSE(Cell(2)->soundIndicator->gameObject().activeSelf());

    // At 10 fps the 1 s sound spans 11 frames and the third sound needs a third track.
    project->setFps(10);
    strip->ReloadCellsSoundIndicators();
    EXPECT_FLOAT_EQ(Bar(0)->sizeDelta().x, 102 * 11 - 2);
    EXPECT_EQ(strip->cellTracks()[7], 2);

    // Without configured colours every bar takes the default colour.
    strip->_soundIndicatorColors.clear();
    strip->ReloadCellsSoundIndicators();
    EXPECT_EQ(Cell(0)->lengthIndicatorImage->color(), SoundsScrollPanel::DEFAULT_INDICATOR_COLOR);
}

TEST_F(SoundStripTest, TapsSelectAFrameAndAGapKeepsIt) {
    Load({0, 1.0f, 0, 0});
    std::vector<int> heard;
    strip->onSelectedFrameChanged.Subscribe([&](int i) { heard.push_back(i); });
    Tap(CellCenter(2));
    EXPECT_EQ(strip->selectedFrameIndex(), 2);
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::AdjustSelection);
    EXPECT_TRUE(dragger->gameObject().activeSelf());
    EXPECT_FALSE(dragger->dragAllowed());  // no sound to grab
    // The handle hangs under the cell, as wide as the cell and a gap.
    EXPECT_FLOAT_EQ(dragger->rectTransform()->anchoredPosition().x, 204 - 1);
    EXPECT_FLOAT_EQ(dragger->rectTransform()->anchoredPosition().y, 60 - 50);
    EXPECT_FLOAT_EQ(dragger->rectTransform()->sizeDelta().x, 102);

    Tap({900, 150});  // beyond the last cell
    EXPECT_EQ(strip->selectedFrameIndex(), 2);
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::AdjustSelection);

    Tap(CellCenter(1));
    EXPECT_TRUE(dragger->dragAllowed());
    Tap(CellCenter(1));  // again: the handle goes, the frame stays shown
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::Normal);
    EXPECT_FALSE(strip->isAnythingSelected());
    EXPECT_FALSE(dragger->gameObject().activeSelf());
    EXPECT_EQ(strip->selectedFrameIndex(), 1);
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));
}

TEST_F(SoundStripTest, DraggingTheHandleReportsTheFrameUnderThePointer) {
    Load({1.0f, 0, 0, 0, 0});
    std::vector<int> drops;
    strip->onDraggerDroppedAtIndex.Subscribe([&](MultiselectDragger* d, int i) {
        EXPECT_EQ(d->draggedcells().size(), 1u);
        EXPECT_EQ(static_cast<SoundCell*>(d->draggedcells()[0].get())->frame(), frames[0]);
        drops.push_back(i);
    });
    std::vector<ECustomScrollPanelState> modes;
    strip->onModeChanged.Subscribe([&](ECustomScrollPanelState m) { modes.push_back(m); });
    Tap(CellCenter(0));
    events->InjectPointerDown(HandleCenter());
    Frame();
    for (int i = 1; i <= 10; ++i) {
        events->InjectPointerMove(HandleCenter() + (CellCenter(3) - HandleCenter()) * (static_cast<float>(i) / 10));
        Frame();
    }
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::DraggingSelection);
    EXPECT_TRUE(dragCell->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(dragCell->yIndicatorOffset, 4);  // the bar inside the stand-in
    EXPECT_EQ(dragCell->frame(), frames[0]);
    EXPECT_TRUE(strip->_dropIndicator->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(strip->_dropIndicator->anchoredPosition().x, 306);
    EXPECT_EQ(strip->cellCount(), 5);  // the strip's own cells stay
    events->InjectPointerUp(CellCenter(3));
    Frame();
    EXPECT_EQ(drops, (std::vector<int>{3}));
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::Normal);
    EXPECT_FALSE(dragCell->gameObject().activeSelf());
    EXPECT_FALSE(strip->_dropIndicator->gameObject().activeSelf());
    EXPECT_EQ(modes.back(), ECustomScrollPanelState::Normal);

    // Released over nothing: no report, the stand-in goes home.
    Tap(CellCenter(0));
    DragPointer(HandleCenter(), {1500, 800});
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(strip->mode(), ECustomScrollPanelState::Normal);
    EXPECT_FALSE(dragCell->gameObject().activeSelf());
    EXPECT_EQ(&dragCell->gameObject().parent()->GetComponent<RectTransform>()->gameObject(), &parked->gameObject());
}

}  // namespace
}  // namespace cvx
