/*
 * Puts a running fight on screen and keeps its log. Show fills the three choice rows and empties
 * the log, then each redraw goes through UpdateUI, which reads the hit points afresh from
 * GameManager and BattleManager. Two bus events lead to a redraw while the screen is up: a state
 * change redraws at once, and a bag change sets up the weapon rows again first. The log text is
 * the only fight data kept in this class itself; the chosen weapon ids sit in the rows.
 */
#include "combat/ui_battle.h"

#include "app/event_manager.h"
#include "app/localization.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "platform/scene/components.h"

using namespace platform::ui;

namespace {

// The name becomes a step in the node path, so "Characters/Player/Hp" in UpdateCharacter works
// only while the names here and there agree.
NodeSpec CharacterLayout(const std::string& name) {
  return Column(name, {
                          Label("Name").Style("title"),
                          Label("Hp"),
                          Bar("HpBar"),
                      });
}

}  // namespace

NodeSpec UIBattle::Layout() const {
  return Panel("UIBattle",
               {
                   Row("Characters",
                       {
                           CharacterLayout("Player"),
                           CharacterLayout("Monster"),
                       }),
                   // The three choices side by side, so the whole exchange fits the sheet.
                   Row("Choices",
                       {
                           BattleChoice::Layout("Choice1"),
                           BattleChoice::Layout("Choice2"),
                           BattleChoice::Layout("RunChoice"),
                       }),
                   ScrollList("LogScroll", {Label("Log")}),
               })
      // A sheet over the lower part of the home screen: the states, the clock and the bag stay
      // in view through the fight.
      .Style("panel sheet");
}

// Ties each row object to its own part of the layout; this has to happen before Show calls
// InitWeapon and InitRun on them.
void UIBattle::BtnEvent() {
  choice1.Bind(Need("Choices/Choice1"));
  choice2.Bind(Need("Choices/Choice2"));
  runChoice.Bind(Need("Choices/RunChoice"));
}

void UIBattle::Show() {
  root();
  auto& gm = GameManager::Instance();
  const auto weapons = gm.GetAllWeaponsIdInBag();
  choice1.InitWeapon(weapons, gm.playerData.weapon1, 1);
  choice2.InitWeapon(weapons, gm.playerData.weapon2, 2);
  runChoice.InitRun();
  // The string and the label are cleared together. AddLog builds on log_, so a leftover would
  // bring the previous fight's lines back with the first new one.
  log_.clear();
  SetText("LogScroll/Log", "");
  Screen::Show();
  // UpdateUI returns early unless inBattle is set, so the battle must already be marked as running
  // when Show is called.
  UpdateUI();
}

// Each handler is removed before it is added, so a second OnShow without an OnHide in between does
// not leave it subscribed twice.
void UIBattle::OnShow() {
  auto& bus = BrelkEvent::EventManager::Instance();
  auto onState = BrelkEvent::EventHandler::Of(this, &UIBattle::OnStateChange);
  auto onBag = BrelkEvent::EventHandler::Of(this, &UIBattle::OnUpdateBag);
  bus.UnRegister(GameEvents::kStateChange, onState);
  bus.UnRegister(GameEvents::kUpdateBag, onBag);
  bus.Register(GameEvents::kStateChange, onState);
  bus.Register(GameEvents::kUpdateBag, onBag);
}

void UIBattle::OnHide() {
  auto& bus = BrelkEvent::EventManager::Instance();
  bus.UnRegister(GameEvents::kStateChange,
                 BrelkEvent::EventHandler::Of(this, &UIBattle::OnStateChange));
  bus.UnRegister(GameEvents::kUpdateBag,
                 BrelkEvent::EventHandler::Of(this, &UIBattle::OnUpdateBag));
}

void UIBattle::OnStateChange() {
  if (IsShow()) UpdateUI();
}

// Passes each row its own current weaponId, not the saved weapon1 and weapon2 that Show starts
// from, so a choice made during the fight survives a bag change.
void UIBattle::OnUpdateBag() {
  if (!IsShow()) return;
  const auto weapons = GameManager::Instance().GetAllWeaponsIdInBag();
  // Each row keeps its weapon while the bag still holds it.
  choice1.InitWeapon(weapons, choice1.weaponId, 1);
  choice2.InitWeapon(weapons, choice2.weaponId, 2);
  UpdateUI();
}

void UIBattle::UpdateUI() {
  if (!BattleManager::Instance().inBattle) return;
  choice1.UpdateWeapon();
  choice2.UpdateWeapon();
  runChoice.UpdateRun();
  UpdateCharacter();
}

void UIBattle::UpdateCharacter() {
  auto& gm = GameManager::Instance();
  auto& bm = BattleManager::Instance();
  const int hp = gm.GetPlayerStateAmount("hp");
  const int maxHp = gm.GetMaxState("hp");
  SetText("Characters/Player/Name", Localization::Instance().GetString("YOU"));
  SetText("Characters/Player/Hp",
          Localization::FormatText("{0}/{1}", {std::to_string(hp), std::to_string(maxHp)}));
  if (auto* bar = Get<platform::ProgressBar>("Characters/Player/HpBar")) {
    // The cast comes before the division: with whole numbers 30 of 120 would give 0 instead of
    // 0.25. A maximum of 0 draws an empty bar and avoids dividing by zero.
    bar->SetValue(maxHp > 0 ? static_cast<float>(hp) / maxHp : 0.f);
  }
  const MonsterData& m = bm.monsterData;
  // The prefixes a dungeon gave the monster go with its name in the language's own order
  // ("Savage Swift Harpy", "凶暴迅捷鹰身女妖", "Arpía veloz feroz").
  std::string name = m.name;
  const std::string pattern = Localization::Instance().GetString("mst_prefixed");
  // Walks from the last prefix to the first, because each pass wraps the name built so far. With
  // prefixes A, B and the name N, an empty pattern gives "B N" and then "A B N", so the first
  // prefix ends up outermost.
  for (auto it = m.prefixList.rbegin(); it != m.prefixList.rend(); ++it) {
    const PrefixData* p = DBManager::Instance().GetPrefixData(*it);
    // A prefix without a table record is shown by its id.
    const std::string prefix = p ? p->name.str() : *it;
    name =
        pattern.empty() ? prefix + " " + name : Localization::FormatText(pattern, {prefix, name});
  }
  SetText("Characters/Monster/Name", name);
  SetText("Characters/Monster/Hp",
          Localization::FormatText("{0}/{1}", {std::to_string(m.hp), std::to_string(m.maxhp)}));
  if (auto* bar = Get<platform::ProgressBar>("Characters/Monster/HpBar")) {
    bar->SetValue(m.maxhp > 0 ? static_cast<float>(m.hp) / m.maxhp : 0.f);
  }
  // Runs on each redraw, not once per battle, so the same id is handed over many times.
  BattleManager::AddMstHandbook(m.id);
}

// Puts the new line in front: "a" followed by "b" gives "b", a line break, then "a". The first
// line gets no line break.
void UIBattle::AddLog(const std::string& line) {
  log_ = log_.empty() ? line : line + "\n" + log_;
  SetText("LogScroll/Log", log_);
}
