#pragma once
// The lucky-draw screen: a full-height scrolling pop-up of five sections, the prize dial spun for
// tickets, a free daily spin or an ad; the phone prize collected in pieces; the daily ticket tasks;
// the phone-piece tasks; the seven-day sign list. Every reward goes through LD_Pop. Its operations
// are spread by section:
//   luckydraw/ld_main.cpp        creation, entrance, refresh, close, the collectable rule, ads
//   luckydraw/ld_main_dial.cpp   the dial: ticket state, spin request, draw, turn and credit
//   luckydraw/ld_main_lists.cpp  the prize row, the two task lists and the sign list
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/runtime/runtime_local.h"
#include "engine/ui/animation/curve.h"
#include "game/core/savers/ld_data.h"
#include "game/luckydraw/ld_main_items.h"
#include "game/ui/ui_base.h"

namespace engine {
class AudioSource;
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine

namespace tavrin {

class LD_Main : public UIBase {
 public:
  static inline engine::RuntimeInstance<LD_Main> Instance;

  // `scaleCurve` and `alphaCurve` come from the template.
  LD_Main(engine::Curve scale, engine::Curve alpha);
  ~LD_Main() override;

  static std::string TicketAdd(int add);
  static std::string PuzzleAdd(int add);

  engine::Routine OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  engine::Routine OnExit() override;

  void InitConfigs();
  void InitView();
  // Refreshes tickets, pieces, task rows and the sign list from the stored record.
  void OnShow();
  void InitLuckySpin();
  void InitMyPrizeList();
  void InitDailyTaskList();
  void InitMoreDebrisList();
  void InitSignList();
  void UpdateTicketNum();
  void OnDialButtonClick();
  void OnAdCallback();
  // False when the draw found no cell: nothing turns and nothing is spent.
  bool StartDial();
  int RandomDialReward();
  void SendDrawphoneEventLog(int drawphoneTotalPlayedTime, int phonePuzzleNum);
  void OnSigninButtonClick();
  void UpdateSignState();
  void UpdateSignButtonState();
  void CloseLD();
  // Something in the task or sign sections can be collected.
  bool showRed();
  // Presents a reward through LD_Pop, stored until it is claimed. Rewards asked for while one is on
  // screen wait their turn and follow one by one as each is claimed.
  static void RequestReward(LD_Pop_Data reward);
  // Every rewarded ad of the lucky draw; `des` is not used.
  static void ShowRewardVideo(std::function<void()> callback, const std::string& des = {});

  std::vector<LD_Main_DialConfig> dial_configs;
  std::vector<LD_Main_MyPrizeConfig> prize_configs;
  std::vector<LD_Main_MoreTimesConfig> moretimes_configs;
  std::vector<LD_Main_MoreDebrisConfig> moredebris_configs;
  std::vector<LD_Main_SignConfig> sign_configs;
  engine::SpritePtr sp_phoneDebris_target;
  engine::SpritePtr sp_cash;
  engine::SpritePtr sp_gold;
  engine::SpritePtr sp_ticket;
  engine::SpritePtr sp_taskNoGet;
  engine::SpritePtr sp_taskHasGet;
  engine::SpritePtr sp_sign_bg;
  engine::SpritePtr sp_unsign_bg;

  // For tests and the automation: the state of the dial.
  bool Tomorrow() const { return tomorrow; }
  bool NeedAd() const { return needAd; }
  bool IsRotating() const { return isRotating; }
  float WheelAngle() const;
  const std::vector<LD_Main_MoreTimesItem*>& TaskRows() const { return list_part3Items; }
  const std::vector<LD_Main_MoreDebrisItem*>& DebrisRows() const { return list_part4Items; }
  bool SignNotice() const { return signNotice; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine WaitRebuildList();
  engine::Routine WaitRoateEnd();
  // Builds one view per table row from the row template under `parent`, stacked downwards (or
  // left to right when `across`). Rows built at an earlier entry are kept.
  template <typename Item>
  bool BuildRows(engine::Node* parent, const char* rowTemplate, std::size_t rows, std::vector<Item*>& items,
                 const char* emptyError, bool across);
  // Rotates the wheel to `degrees` about z.
  void SetWheelAngle(float degrees);

  engine::Curve scaleCurve;
  engine::Curve alphaCurve;
  // The dial's own generator, seeded from the clock when the panel is made.
  std::mt19937 random;
  engine::ScrollView* scrollRect = nullptr;
  engine::Node* parent = nullptr;
  engine::Button* btn_back = nullptr;
  engine::Node* luckySpin = nullptr;
  engine::Node* rect_wheel = nullptr;
  std::vector<LD_Main_DialItem*> list_part1Items;
  engine::Button* btn_start = nullptr;
  engine::TextLabel* text_ticketNum = nullptr;
  engine::Node* go_adicon = nullptr;
  std::shared_ptr<engine::SpriteAtlas> MainAtlas;
  bool tomorrow = false;
  bool needAd = false;
  int dialRewardIndex = -1;
  bool isRotating = false;
  engine::Node* tran_PrizeList = nullptr;
  std::vector<LD_Main_PrizeItem*> list_part2Items;
  engine::Node* tran_TaskList = nullptr;
  std::vector<LD_Main_MoreTimesItem*> list_part3Items;
  engine::Node* tran_DebrisList = nullptr;
  std::vector<LD_Main_MoreDebrisItem*> list_part4Items;
  engine::Node* tran_SignDayList = nullptr;
  std::vector<LD_Main_SignItem*> list_part5Items;
  engine::Button* btn_signin = nullptr;
  bool signNotice = false;
  engine::AudioSource* spinSound = nullptr;
  // The spin under way: what it paid with and its stored reward, offered when the wheel stops.
  bool spinPaidWithTicket = false;
  int spinReward = 0;
};

}  // namespace tavrin
