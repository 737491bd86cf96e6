// Switching the language while playing: the tables' names on the home screen, on an open place
// screen and in the quests follow at once, and come back when the language is switched back.
#include <gtest/gtest.h>

#include "app/localization.h"
#include "core/ui_ctrl.h"
#include "core/ui_item.h"
#include "data/db_manager.h"
#include "support/shipped_game.h"
#include "support/ui_probe.h"
#include "world/ui_place.h"

namespace {

// Every text shown under `node`, concatenated with " | ".
void CollectShownTexts(const platform::Node& node, std::string& out) {
  // Stops at an inactive node with its whole subtree, so a text under a hidden parent does not
  // count even if its own node is active.
  if (!node.activeSelf()) return;
  // The separator keeps neighbouring texts from running together into a word that no node shows.
  if (const auto* text = node.GetComponent<platform::Text>()) out += text->PlainText() + " | ";
  for (const auto& child : node.children()) CollectShownTexts(*child, out);
}

// Starts the shipped game before each test and lets it search the visible text below a node path.
class LanguageSwitchTest : public ShippedGameTest {
 protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check
    // StartGame would run on a game that was not prepared.
    if (HasFatalFailure()) return;
    StartGame();
  }
  std::string Shown(const std::string& path) {
    std::string out;
    // A path without a node gives an empty string, so a check that some text is absent proves
    // little unless another text is found there too.
    if (platform::Node* node = scene().top().Find(path)) CollectShownTexts(*node, out);
    return out;
  }
};

TEST_F(LanguageSwitchTest, NamesOnTheHomeScreenAPlaceAndAQuestFollowTheLanguage) {
  EXPECT_NE(Shown("UIRoot/UIMain").find("Axe"), std::string::npos) << Shown("UIRoot/UIMain");
  // The place is shown once, in English, and not opened again. The translated names found later
  // must therefore come from the open screen redrawing itself.
  UIPlace::Instance().Show("camp");
  EXPECT_NE(Shown("UIRoot/UIPlace").find("Old camp"), std::string::npos);

  Localization::Instance().SetLanguage(SystemLanguage::Chinese);
  const std::string home = Shown("UIRoot/UIMain");
  // Both directions are checked: the new name is there, and the old one is gone from the whole
  // home screen.
  EXPECT_NE(home.find("斧头"), std::string::npos) << home;
  EXPECT_EQ(home.find("Axe"), std::string::npos) << home;
  const std::string place = Shown("UIRoot/UIPlace");
  EXPECT_NE(place.find("旧营地"), std::string::npos) << place;
  EXPECT_NE(place.find("落下的树枝"), std::string::npos) << place;
  // The quest is looked up again after each switch, not kept from before it.
  EXPECT_EQ(DBManager::Instance().GetMissionData("guide")->name, "寒冷的早晨");

  Localization::Instance().SetLanguage(SystemLanguage::Spanish);
  EXPECT_NE(Shown("UIRoot/UIPlace").find("Campamento viejo"), std::string::npos);
  EXPECT_EQ(DBManager::Instance().GetMissionData("guide")->name, "Una mañana fría");

  Localization::Instance().SetLanguage(SystemLanguage::English);
  EXPECT_NE(Shown("UIRoot/UIPlace").find("Old camp"), std::string::npos);
  EXPECT_NE(Shown("UIRoot/UIMain").find("Axe"), std::string::npos);
}

TEST_F(LanguageSwitchTest, EveryItemCellFollowsTheLanguageWhoeverOwnsIt) {
  // A cell of no screen that redraws on a language change, shown and hidden, and an empty one.
  auto& ctrl = UICtrl::Instance();
  UIItem* shown = ctrl.GetUIItem();
  shown->node()->SetParent(&scene().uiRoot());
  shown->node()->SetActive(true);
  shown->Init("axe", 2, ItemBelong::Other, false);
  UIItem* hidden = ctrl.GetUIItem();
  hidden->node()->SetParent(&scene().uiRoot());
  hidden->Init("axe", 1, ItemBelong::Other, false);
  // Hidden after it was filled and before the switch, so its name changes only if inactive cells
  // are reached as well.
  hidden->node()->SetActive(false);
  UIItem* empty = ctrl.GetUIItem();
  empty->node()->SetParent(&scene().uiRoot());
  empty->Init("", 0, ItemBelong::Other, true);
  auto name = [](UIItem* cell) { return cell->nameText()->PlainText(); };
  ASSERT_EQ(name(shown), "Axe");

  Localization::Instance().SetLanguage(SystemLanguage::Chinese);
  EXPECT_EQ(name(shown), "斧头");
  EXPECT_EQ(name(hidden), "斧头");
  // The redraw must change the name and keep the amount the cell was given.
  EXPECT_EQ(shown->amountText()->PlainText(), "2");
  // A cell without an item must come through the redraw still empty.
  EXPECT_TRUE(empty->id.empty());

  Localization::Instance().SetLanguage(SystemLanguage::English);
  EXPECT_EQ(name(shown), "Axe");
  // These cells belong to no screen, so the test has to hand them back itself.
  for (UIItem* cell : {shown, hidden, empty}) ctrl.Recycle(cell->node());
}

}  // namespace
