#include "body_care.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/item_use_rules.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "facilities/ui_bed.h"
#include "forager.h"
#include "town_story.h"
#include "world/place_rules.h"

using namespace Look;

bool BodyCare::Eat(const std::string& state) {
  GameManager& gm = Gm();
  auto& gf = GlobalFunction::Instance();
  auto& db = DBManager::Instance();
  std::string best;
  int bestGain = 0;
  const bool box = gm.curPlaceId == PlaceRules::kHome && gm.HasBuilding("bigBox");
  // What the story's next quest asks for is eaten last (only with a safe margin of food and
  // water and not near the winter): only when nothing else in reach gives `state`.
  // Out of the calm seasons too, as long as something else in reach feeds: bread kept through
  // a lean winter is bread the inn and the miners need not wait a season for.
  const bool keepStory = Share(state.c_str()) >= 0.35;
  const std::string word = gm.GetTempDesc();
  const bool hot = word == "hot" || word == "veryHot";
  const bool cold = word == "cold" || word == "veryCold";
  // Starving with the flasks full: a warming food is still food. The heat only drinks more
  // water (a tenth of a flask an hour for each degree past 20), hunger kills; only past
  // kStarvingHeat does the body stay too hot to eat one more.
  const int temp = gm.GetPlayerStateAmount("temp");
  const bool starving = state == "full" && Share("full") < kStarving && Share("moist") >= 0.5 &&
                        gm.GetItemCount("water", false) >= kStarvingWater;
  for (const bool story : {false, true}) {
    for (const auto& row : db.GetItemDataArray()) {
      if (!row.canuse || !gm.CheckItem(row.id, 1, !box)) continue;
      if (!story && keepStory && row.id != "water" &&
          gm.GetItemCount(row.id, false) <= p_.story->StoryWant(row.id))
        continue;
      int gain = 0;
      bool harms = false, overheats = false;
      for (const auto& [id, count] : gf.SplitStringBrelkValue(row.effect)) {
        if (id == state) gain += count;
        if ((id == "hp" || id == "san") && count < 0) harms = true;
        // No warming dish for a body already hot (the heat drinks the flasks, in the heated
        // bed too), no cooling one for a cold body.
        if (id == "temp" && ((count > 0 && hot) || (count < 0 && cold))) overheats = true;
        if (id == "temp" && count > 0 && hot && starving && temp + count <= kStarvingHeat)
          overheats = false;
      }
      // Starving, the mushroom that dims the mind still beats an empty stomach; a spice that
      // heats a hot body does not (a stomach filled a pepper at a time boils the water out of
      // it).
      if (harms && Share(state.c_str()) < kStarving) harms = false;
      if (harms || overheats || gain <= 0) continue;
      if (gain > bestGain) {
        bestGain = gain;
        best = row.id;
      }
    }
    if (!best.empty()) break;
  }
  if (best.empty()) return false;
  // At home the big box's sheet eats from the box as the bag's does from the bag.
  gm.HandleClickItem(best,
                     gm.GetItemCount(best, true) > 0 ? ItemUseSource::Bag : ItemUseSource::Box, 1);
  p_.frames.Settle(0.5);
  return true;
}

void BodyCare::Rest(int hours) {
  GameManager& gm = Gm();
  if (gm.curPlaceId != PlaceRules::kHome) {
    p_.forager->GoHome();
    return;
  }
  UIBed& bed = UIBed::Instance();
  bed.Show();
  bed.GetMaxSleepTime();
  bed.OnSliderValueChange(static_cast<float>(hours));
  bed.Sleep();
  // The bed screen stays open while the hours pass, as it does for a player: a winter night in
  // the heated bed is warm only while the character lies in it.
  p_.frames.SettleHours(static_cast<float>(hours));
  if (bed.IsShow()) bed.Hide();
}

bool BodyCare::Wear() {
  GameManager& gm = Gm();
  const std::string word = gm.GetTempDesc();
  const bool hot = word == "hot" || word == "veryHot";
  const bool cold =
      word == "cold" || word == "veryCold" || word == "cool" || Winter() || DaysToWinter() <= 3;
  if (!hot && !cold) return false;
  auto& data = gm.playerData;
  // Off first: what works against the weather.
  for (auto it = data.equipDic.begin(); it != data.equipDic.end(); ++it) {
    const ItemData* worn = DBManager::Instance().GetItemData(it->second.bKey);
    if (!worn || worn->tempbuff == 0) continue;
    if ((hot && worn->tempbuff > 0) || (cold && worn->tempbuff < 0)) {
      return ItemUseRules::TakeOff(worn->id, 1) == ItemUseRules::WearResult::Done;
    }
  }
  for (const auto& row : DBManager::Instance().GetItemDataArray()) {
    if (valuetext::IsNone(row.equiptype) || row.tempbuff == 0) continue;
    if ((cold && row.tempbuff < 0) || (hot && row.tempbuff > 0)) continue;
    auto slot = data.equipDic.find(row.equiptype);
    if (slot != data.equipDic.end() && !slot->second.bKey.empty()) continue;
    if (gm.GetItemCount(row.id, true) < 1) {
      // At home the big box's clothes count too: into the bag first, as its sheet does.
      if (gm.curPlaceId != PlaceRules::kHome || gm.GetItemCount(row.id, false) < 1) continue;
      if (!gm.AddItem(row.id, 1, true)) continue;
      gm.UseItem(row.id, 1, ItemUseSource::Box);
    }
    if (ItemUseRules::PutOn(row.id, 1) != ItemUseRules::WearResult::Done) continue;
    p_.frames.MarkKit("wears " + row.id);
    return true;
  }
  return false;
}

bool BodyCare::Tend() {
  GameManager& gm = Gm();
  // The more urgent of hunger and thirst first: a stomach filled a spice at a time must not
  // keep the flask from the lips.
  const bool thirstFirst = Share("moist") < Share("full");
  if (thirstFirst && Share("moist") < 0.6 && Eat("moist")) return true;
  if (Share("full") < 0.6 && Eat("full")) return true;
  if (Share("moist") < 0.6 && Eat("moist")) return true;
  if (Share("hp") < 0.5 && Eat("hp")) return true;
  const bool night = GameManager::IsInNight(gm.hour);
  const bool canSleep = gm.HasBuilding("sleepPlace") && noSleepDay_ != gm.day;
  if (!canSleep || !(night || Share("ps") < 0.3)) return false;
  if (gm.curPlaceId != PlaceRules::kHome) {
    p_.forager->GoHome();
    return true;
  }
  // Sleep through the night, or a few hours when merely tired.
  int hours = night ? static_cast<int>(gm.hour >= 12 ? 24 - gm.hour + 6 : 6 - gm.hour) : 4;
  // A winter night in the heated bed burns a log an hour: as long as the wood lasts, keeping
  // a few logs for the cooker.
  if (Winter()) hours = std::min(hours, gm.GetItemCount("wood", false) - 2);
  if (hours < 1) {
    noSleepDay_ = gm.day;
    return true;
  }
  const float before = gm.hour;
  Rest(std::max(1, hours));
  // The bed refused (a cold bed in winter): the bot stays up and works this day.
  if (gm.hour == before && gm.curPlaceId == PlaceRules::kHome) noSleepDay_ = gm.day;
  return true;
}
