// The lucky-draw record is JSON text in the player's store. Any stored text yields a record, and
// the record the game writes back reads back unchanged.
#include <memory>

#include "engine/time/wall_clock.h"
#include "game/core/savers/ld_save.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fixed clock keeps the fresh record of a damaged text the same from one run to the next.
  static const bool clockInstalled =
      (engine::WallClock::Install(std::make_shared<engine::ManualClock>(engine::DateTime::FromCivil(2024, 3, 1, 12))),
       true);
  (void)clockInstalled;
  fuzz::MemoryPrefsStore& store = fuzz::FreshStore();
  store.SetString("LD_Save_Data", fuzz::Text(data, size));

  const std::string written = tavrin::LD_Save::ToJson(tavrin::LD_Save::Get_LD_Data());
  store.SetString("LD_Save_Data", written);
  fuzz::Check(tavrin::LD_Save::ToJson(tavrin::LD_Save::Get_LD_Data()) == written);
  return 0;
}
