#include "game/core/balance_math.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/sdk_saver.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

void TavrinManager::Add_Save_ScratchTicket(int value) {
  ScratchSaver::ScratchTickets(SaturatingAdd(ScratchSaver::ScratchTickets(), value));
  if (value < 0) {
    ScratchSaver::ScratchTotalPlayTimes(SaturatingAdd(ScratchSaver::ScratchTotalPlayTimes(), -value));
  } else if (value > 0) {
    Play_Effect();
  }
}

void TavrinManager::Add_Save_ActiveTime(int value) {
  const int result = SaturatingAdd(SDKSaver::ActiveTime(), value);
  SDKSaver::ActiveTime(result > 7 ? 7 : result);
}

bool TavrinManager::Get_Save_PackB() const { return SDKSaver::PackB(); }

void TavrinManager::Play_Effect() {}

}  // namespace tavrin
