// The dice board and the scratch card keep their arrays as text in the player's store, where anyone
// can edit them: a read gives either nothing or an array the game can index.
#include "game/core/constants.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  fuzz::MemoryPrefsStore& store = fuzz::FreshStore();
  store.SetString("Tavrin_DiceRewardEveryStep", text);
  store.SetString("Tavrin_ScratchCardIndexs", text);

  if (const auto steps = tavrin::DiceSaver::DiceRewardEveryStep()) {
    fuzz::Check(steps->size() == static_cast<std::size_t>(tavrin::Constants::DiceMaxBrickIndex + 1));
    for (const int step : *steps) fuzz::Check(step >= 0 && step <= 9);
    tavrin::DiceSaver::DiceRewardEveryStep(steps);
    fuzz::Check(tavrin::DiceSaver::DiceRewardEveryStep() == steps);
  }
  if (const auto cells = tavrin::ScratchSaver::ScratchCardIndexs()) {
    fuzz::Check(cells->size() == 9);
    tavrin::ScratchSaver::ScratchCardIndexs(cells);
    fuzz::Check(tavrin::ScratchSaver::ScratchCardIndexs() == cells);
  }
  return 0;
}
