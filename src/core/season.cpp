/*
 * Draws the season, clock and place labels from the game's current values and holds no state of
 * its own. While the panel is shown, a time change redraws the season and clock part and a place
 * change redraws only the place name. Init shows the panel first, so both subscriptions exist
 * before the first drawing.
 */
#include "core/season.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "core/game_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

using namespace platform::ui;

NodeSpec Season::Layout() const {
  // The update methods find these nodes by path, such as "SeasonRow/SeasonText", so renaming or
  // moving one means changing its path there too.
  return Group("Season",
               {
                   Row("SeasonRow",
                       {
                           Img("SeasonImage").Style("mark"),
                           Label("SeasonText").Style("subtitle"),
                           Img("NextSeasonImage").Style("mark"),
                       }),
                   Img("SeasonMaskImage").Style("seasonleft"),
                   Row("TimeRow",
                       {
                           Img("TimeColor").Style("mark"),
                           Label("TimeText"),
                       }),
                   Label("PlaceText").Style("caption"),
               })
      .Style("clock");
}

float Season::SeasonLeft(int day) {
  // Adding a season's length before the second remainder keeps the result in 0..14 even for day 0
  // or below, where C++ gives a negative remainder. Day 1 gives 0 and a full season, day 15 gives
  // 14 and 1/15 left, and day 16 starts again at 1.
  int into = ((day - 1) % kDaysPerSeason + kDaysPerSeason) % kDaysPerSeason;
  return 1.0f - static_cast<float>(into) / static_cast<float>(kDaysPerSeason);
}

void Season::Init() {
  Show();
  UpdateSeason();
  UpdatePlace();
}

void Season::UpdateSeason() {
  auto& game = GameManager::Instance();
  auto& gf = GlobalFunction::Instance();
  auto& loc = Localization::Instance();
  SetText("SeasonRow/SeasonText", gf.GetSeasonName(game.curSeason));
  // The sprites name the page's icons for the season and the time of day.
  if (auto* image = Need<platform::Image>("SeasonRow/SeasonImage")) {
    image->SetColor(gf.GetSeasonColor(game.curSeason));
    image->SetSprite("season-" + game.curSeason);
  }
  // The stored next season wins; it is worked out from the season number only when none is stored.
  std::string next =
      game.nextSeason.empty() ? GameManager::GetNextSeason(game.seasonNumber) : game.nextSeason;
  if (auto* image = Need<platform::Image>("SeasonRow/NextSeasonImage")) {
    image->SetColor(gf.GetSeasonColor(next));
    image->SetSprite("season-" + next);
  }
  if (auto* mask = Need<platform::Image>("SeasonMaskImage")) {
    mask->SetColor(gf.GetSeasonColor(game.curSeason));
    mask->SetFillAmount(SeasonLeft(game.day));
  }
  std::string time =
      loc.GetFormatString("season_day", {std::to_string(game.day), gf.GetTimeDiplay(game.hour)});
  int generation = game.playerData.generation;
  // The generation goes in front of the day text, and is left out at 0.
  if (generation > 0) time = loc.GetFormatString("generation", {std::to_string(generation)}) + time;
  SetText("TimeRow/TimeText", time);
  if (auto* tint = Need<platform::Image>("TimeRow/TimeColor")) {
    tint->SetColor(gf.GetTimeColor(game.hour));
    tint->SetSprite(GlobalFunction::GetTimeIcon(game.hour));
  }
}

void Season::UpdatePlace() {
  auto& game = GameManager::Instance();
  std::string name;
  auto& hooks = GameManager::Instance().hooks;
  // The dungeon's own name needs all three: the dungeon as current place, a run in progress and a
  // hook that is set. Otherwise the place's data names it.
  if (game.curPlaceId == UConst::Place_Dunguen && hooks.InDungeon() && hooks.dungeonName) {
    name = hooks.dungeonName();
  } else if (const PlaceData* place = game.GetCurPlaceData()) {
    name = place->name;
  }
  // With neither source the name is empty, which clears the label instead of leaving the previous
  // place on it.
  SetText("PlaceText", name);
}

void Season::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto time = BrelkEvent::EventHandler::Of(this, &Season::UpdateSeason);
  auto place = BrelkEvent::EventHandler::Of(this, &Season::UpdatePlace);
  // Each handler is removed before it is added, so showing the panel twice does not make one event
  // redraw it twice.
  bus.UnRegister(GameEvents::kTimeChange, time);
  bus.Register(GameEvents::kTimeChange, time);
  bus.UnRegister(GameEvents::kPlaceChange, place);
  bus.Register(GameEvents::kPlaceChange, place);
}

void Season::OnHide() {
  auto& bus = BrelkEvent::EventManager::Instance();
  // The handler is built again from the same object and method as in OnShow, so the two must stay
  // paired.
  bus.UnRegister(GameEvents::kTimeChange,
                 BrelkEvent::EventHandler::Of(this, &Season::UpdateSeason));
  bus.UnRegister(GameEvents::kPlaceChange,
                 BrelkEvent::EventHandler::Of(this, &Season::UpdatePlace));
}
