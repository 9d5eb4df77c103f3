// Toasts in the whole client's window, read from the drawn frames: two toasts of one moment (the
// bank's answer about the receiver and its refusal of the amount) are both legible, the later
// one where toasts show and the earlier one above it, and they keep apart while they rise.
#include <gtest/gtest.h>

#include "../sdl/FramePixels.h"
#include "ClientWindowFixture.h"
#include "ui/TipsManager.h"

namespace {

using namespace engine;

class Toasts : public gamewindow::ClientWindow {};

TEST_F(Toasts, TwoToastsOfOneMomentStandOneAboveTheOther) {
  Open();
  if (!Opened()) return;
  ASSERT_TRUE(EnterTheHallAsAReturningPlayer()) << "no hall" << ServerLog();
  StepFrames(10);
  ZvLib::ITipsManager* tips = ZvLib::TipsManager::Instance();
  ASSERT_NE(tips, nullptr);
  ZvLib::TipRef first = tips->CreateToast("No player with this id.");
  ZvLib::TipRef second = tips->CreateToast("Please enter the amount to give.");
  ASSERT_TRUE(first && second);
  for (const int frames : {1, 45}) {  // as they show, and half-way up
    SCOPED_TRACE(frames);
    StepFrames(frames);
    Save("fish_two_toasts_" + std::to_string(frames) + ".png");
    auto frame = window_->lastFrame();
    auto* a = dynamic_cast<ZvLib::TipItemBase*>(first.get());
    auto* b = dynamic_cast<ZvLib::TipItemBase*>(second.get());
    ASSERT_TRUE(a && b && a->frame() && b->frame());
    const sdltest::Box boxA = sdltest::ScreenBox(a->frame()->gameObject(), frame->height);
    const sdltest::Box boxB = sdltest::ScreenBox(b->frame()->gameObject(), frame->height);
    EXPECT_FALSE(boxA.Overlaps(boxB))
        << "rows " << boxA.y0 << ".." << boxA.y1 << " and " << boxB.y0 << ".." << boxB.y1;
    EXPECT_LE(boxA.y1, boxB.y0) << "the earlier toast is not above the later one";
    // Each frame shows its own text's white glyphs.
    for (const sdltest::Box& box : {boxA, boxB})
      EXPECT_GT(
          sdltest::CountNear(*frame, {box.x0 + 4, box.y0 + 4, box.x1 - 4, box.y1 - 4}, {255, 255, 255}, 80),
          100);
  }
}

}  // namespace
