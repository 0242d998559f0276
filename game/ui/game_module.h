#pragma once
// A game as the shell sees it. Each game's folder describes itself in one GameModule (its tab, its
// panel, its pop-ups, its classes, its bot moves and its samples), and game/game_modules.cpp lists
// them: the menu builds its tabs, the panel manager finds the templates, the registry the classes,
// the simulator's bot its moves and `show` its samples from that list alone, so adding a game is a
// folder and a line there. The shell's own screens (sign-in, settings, cash-out, exchange, notices)
// belong to no game and stay in the panel manager's table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/reward_types.h"
#include "game/ui/screen_types.h"

namespace tavrin {

// One pop-up only this game opens.
struct GamePopUp {
  PopPanelType type;
  std::string_view templatePath;  // "Prefabs/PopPanels/PopPanel_DiceReward"
  // `show NAME [VIEW]`: opens it with a sample payload and says whether it has that view. None: it
  // is opened with no payload, and only without a view.
  bool (*showSample)(std::string_view view) = nullptr;
  std::string_view views;  // the views it has besides the default, "gold|cash"

  // "PopPanel_DiceReward": the template's name, the name `show` knows it by.
  std::string_view Name() const { return templatePath.substr(templatePath.rfind('/') + 1); }
};

// How the simulator's bot plays the game, by the node paths a script's tap-any takes.
struct BotMoves {
  // The answers to this game's pop-ups of a player who takes every offer by ad, and of one who
  // refuses every offer it can; the bot tries them after the shell's, in this order.
  std::vector<std::string> watcherAnswers;
  std::vector<std::string> refuserAnswers;
  // The game's own controls, its way in last (the tab, or an entrance); a player who takes every
  // offer by ad plays `watcherPlay` instead where the game has one.
  std::vector<std::string> play;
  std::vector<std::string> watcherPlay;
  // For a game played in pop-ups: the control that leaves it, for a player who has turned to a
  // game behind it.
  std::vector<std::string> wayOut;
  double dayShare = 0;  // of a day's play time
};

struct GameModule {
  std::string_view name;              // "Dice": the bot's name for it ("DicePanel" in the logs)
  // The panel shown behind the menu while the game is played, and the tab (a toggle of the menu)
  // that brings it to the front; none for a game that plays in pop-ups (the lucky draw).
  std::optional<GamePanelType> panel;
  std::string_view panelTemplate;     // "Prefabs/GamePanels/GamePanelDice"
  std::string_view tab;               // "tog_Dice"
  SpecialTokenType token = SpecialTokenType::Null;  // the currency bar's token while it is in front
  std::vector<GamePopUp> popUps;
  void (*registerComponents)() = nullptr;  // registers its screens' classes by their template names
  BotMoves bot;
  // Its saver's count of plays, by which the bot sees it being played.
  std::int64_t (*playCount)() = nullptr;
  bool packageBOnly = false;  // reached only in package B (the lucky draw, from the phone prize)

  // "GamePanelDice": the panel's template name, the name `show` knows it by.
  std::string_view PanelName() const { return panelTemplate.substr(panelTemplate.rfind('/') + 1); }
};

// Every game, in the order the bot plays them in a day (defined at the top of game/, where every
// game's folder is known).
std::span<const GameModule> GameModules();

// The game whose panel is `panel`; null for none.
const GameModule* FindGameModule(GamePanelType panel);

// "DicePanel" for the dice board's panel, "Unknown" for a number no game has; for log messages.
std::string GamePanelTypeName(GamePanelType panel);

}  // namespace tavrin
