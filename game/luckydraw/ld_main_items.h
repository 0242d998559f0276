#pragma once
// The row views of the lucky-draw screen: a dial cell, the prize row, a daily ticket task, a
// phone-piece task and a sign day. Each binds its widgets by node name when created.
#include <functional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Slider;
class TextLabel;
}  // namespace engine

namespace tavrin {

class LD_Main_DialItem : public engine::Component {
 public:
  void Init(engine::SpritePtr icon, const std::string& des);
  // Turns the label half round whenever the dial at `dialDegrees` would show it upside down, so
  // it reads at whatever angle the dial stops.
  void KeepLabelUpright(float dialDegrees);

  engine::Image* img_icon = nullptr;
  engine::TextLabel* text_desreward = nullptr;

 protected:
  void OnCreate() override;
};

class LD_Main_PrizeItem : public engine::Component {
 public:
  void Init(engine::SpritePtr icon, const std::string& des, int needNum, const std::string& btnDes,
            std::function<void()> btnClickEvent, std::function<int()> updateFunction);
  void UpdateNum();

  engine::Image* img_icon = nullptr;
  engine::TextLabel* text_des = nullptr;
  engine::TextLabel* text_num = nullptr;
  engine::Slider* slider_progress = nullptr;
  engine::Button* btn_exchange = nullptr;
  engine::TextLabel* text_exchange = nullptr;
  int needNum = 0;
  std::function<int()> updateFunction;

 protected:
  void OnCreate() override;
};

// The binding and the button look both task rows share.
class LD_Main_TaskItemBase : public engine::Component {
 public:
  engine::TextLabel* text_des = nullptr;
  engine::TextLabel* text_reward = nullptr;
  engine::TextLabel* text_btn = nullptr;
  engine::Button* btn_exchange = nullptr;
  engine::Image* img_btn = nullptr;
  bool needNotice = false;
  bool hasGet = false;
  int needNum = 0;
  std::string des;
  std::function<int()> updateFunction;
  // Takes the old claimed mark, returns the new one.
  std::function<bool(bool)> btnClickExchangeFunction;
  engine::SpritePtr sp_noget;
  engine::SpritePtr sp_hasget;

 protected:
  void OnCreate() override;
  virtual void OnButtonClick() = 0;
  // des with "(count/need)" while the count is short of the need.
  void ShowDescription(int count);
  void SetButtonLook(bool done, const std::string& caption);
};

class LD_Main_MoreTimesItem : public LD_Main_TaskItemBase {
 public:
  void Init(const std::string& des, const std::string& rewardDes, int currentNum, int needNum,
            std::function<bool(bool)> btnClickExchangeEvent, std::function<int()> updateBtnStateFunction, bool hasGet,
            bool isWatchAd);
  void OnButtonClick() override;
  void OnAdCallback();
  void UpdateTaskState();

  bool isWatchAd = false;
  bool canWatch1 = true;
};

class LD_Main_MoreDebrisItem : public LD_Main_TaskItemBase {
 public:
  void Init(const std::string& des, const std::string& rewardDes, int needNum,
            std::function<bool(bool)> btnClickExchangeEvent, std::function<int()> updateBtnStateFunction, bool hasGet);
  void OnButtonClick() override;
  void UpdateTaskState();
};

class LD_Main_SignItem : public engine::Component {
 public:
  void Init(engine::SpritePtr icon, const std::string& day, const std::string& rewardDes, bool hasSign);

  engine::Image* img_icon = nullptr;
  engine::Image* img_bg = nullptr;
  engine::TextLabel* text_day = nullptr;
  engine::TextLabel* text_rewardDes = nullptr;

 protected:
  void OnCreate() override;
};

}  // namespace tavrin
