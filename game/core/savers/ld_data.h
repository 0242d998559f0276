#pragma once
// The lucky-draw module's records: the persistent state (LD_Data with its task rows), the
// enumerations, the pop-up payload and the configuration rows the main panel fills in code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/date_time.h"

namespace tavrin {

enum class LD_DialRewardType : std::int32_t { PhoneDebris = 0, Cash = 1, Gold = 2, Ticekt = 3 };
// Shares the values 0..3 with LD_DialRewardType, so a dial result passes to the pop-up unchanged.
enum class LD_RewardType : std::int32_t { PhoneDebris = 0, Cash = 1, Gold = 2, Ticekt = 3, Phone = 4 };
enum class LD_PrizeType : std::int32_t { Phone = 0 };
enum class LD_SignRewardType : std::int32_t { Ticket = 0 };
enum class LD_TaskType : std::int32_t {
  PlayDiceTime = 0,
  DiceCircleTime = 1,
  WatchVideo = 2,
  ScratchPlayCount = 3,
  WheelPlayCount = 4,
  SlotsPlayCount = 5,
};
inline constexpr std::int32_t kLD_TaskTypeCount = 6;
// Used by member name only, to build a sprite name.
enum class LD_Phone : std::int32_t { HUAWEI_P30_Pro = 0, SAMSUNG = 1, APPALE = 2 };

// One saved task row, matched to its configuration row by position.
struct LD_Save_TaskData {
  bool _TaskHasGetReward = false;
  LD_TaskType _TaskType = LD_TaskType::PlayDiceTime;
  int _TaskNeedNum = 0;
  bool _TaskHasNotice = false;

  bool operator==(const LD_Save_TaskData&) const = default;
};

// The whole persistent lucky-draw state. The member order is the order of the stored JSON.
struct LD_Data {
  int Ticket = 0;
  int PhoneDebris = 0;  // tenths of a piece
  int PlayTime = 0;
  std::vector<LD_Save_TaskData> MoreTimesTask;
  std::vector<LD_Save_TaskData> MoreDebrisTask;
  int SignDay = 0;
  engine::DateTime LastSignDate;
  engine::DateTime LastPlayDate;
  // Day counters, cleared by the daily reset.
  int todayPlayDiceTime = 0;
  int todayPlayDiceCircle = 0;
  int todayWatchVideoTime = 0;
  int scratchCount = 0;
  int wheelCount = 0;
  int slotsCount = 0;
  bool signHasNotice = false;
  engine::DateTime lastOpenAppDate;

  bool operator==(const LD_Data&) const = default;
};

// The payload of the lucky-draw reward pop-up; rewardNum is tickets, tenths of a piece, gold or cents.
struct LD_Pop_Data {
  LD_RewardType rewardType = LD_RewardType::PhoneDebris;
  int rewardNum = 0;
};

struct LD_Main_DialConfig {
  LD_DialRewardType _RewardType = LD_DialRewardType::PhoneDebris;
  int _RewardNum = 0;
  int _RewardWeight = 0;
  int _RewardBlackboxIndex = -1;  // the spin on which this cell is forced; -1 never
  int _MaxValue = -1;             // balance limit for eligibility; -1 none
};

struct Random_DialInfo {
  bool hasThis = false;
  int startNum = 0;
  int endNum = 0;  // one past the cell's last number
};

struct LD_Main_MyPrizeConfig {
  LD_PrizeType _PrizeType = LD_PrizeType::Phone;
  std::string _PrizeName;
  int _PrizeNeedNum = 0;  // tenths of a piece
};

struct LD_Main_MoreTimesConfig {
  LD_TaskType _TaskType = LD_TaskType::PlayDiceTime;
  std::string _TaskDes;
  std::string _TaskRewardDes;
  int _TaskNeedNum = 0;
  int _TaskRewardTicketNum = 0;
};

struct LD_Main_MoreDebrisConfig {
  LD_TaskType _TaskType = LD_TaskType::PlayDiceTime;
  std::string _TaskDes;
  std::string _TaskRewardDes;
  int _TaskNeedNum = 0;
  int _TaskRewardPhoneDebrisNum = 0;  // tenths of a piece
};

struct LD_Main_SignConfig {
  LD_SignRewardType _SignRewardType = LD_SignRewardType::Ticket;
  int _SignRewardNum = 0;
  std::string _SignDay;
  std::string _SignRewardDes;
};

class LD_Constant {};

// Tenths of a piece that make the phone prize.
inline constexpr int MAX_PHONEDEBRIS = 100;
// Rewarded ads per day for the lucky draw.
inline constexpr int MAX_WatchAdTimesPerday = 3;

}  // namespace tavrin
