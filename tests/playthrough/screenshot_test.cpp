#include <gtest/gtest.h>

#include "support/run_tavrin.h"
#include "support/shot_pixels.h"

namespace tavrin {
namespace {

using test_support::RunTavrin;
using test_support::Shot;
using test_support::TempFolder;

TEST(ScreenshotTest, TheLoadingScreenRendersItsWidgetsWithoutADisplay) {
  TempFolder data;
  const auto file = data.Path() / "loading.png";
  const auto run = RunTavrin({"--headless", "--data-dir", data.Path().string(), "--fixed-dt", "0.0166667", "--frames",
                              "200", "--screenshot", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Shot shot(file);
  ASSERT_TRUE(shot.Loaded());
  // The title's honey plate, the bar's filled part (200 frames: a fifth) and its empty part differ
  // from each other and from the sky behind them.
  const auto sky = shot.At(-480, 100);
  const auto title = shot.At(0, 360);
  const auto barFilled = shot.At(-380, -520);
  const auto barEmpty = shot.At(300, -520);
  EXPECT_TRUE(title.DiffersFrom(sky)) << title << " vs " << sky;
  EXPECT_TRUE(barFilled.DiffersFrom(barEmpty)) << barFilled << " vs " << barEmpty;
  EXPECT_TRUE(barFilled.DiffersFrom(sky)) << barFilled << " vs " << sky;
  EXPECT_GT(title.r, 200) << "the title plate is honey-coloured";
}

}  // namespace
}  // namespace tavrin
