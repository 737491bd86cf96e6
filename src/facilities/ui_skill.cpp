/*
 * Lists the character's skills from playerData.skillDic, one entry node per skill. UpdateUI
 * rebuilds the list of shown ids and fills the nodes in the same order, asking Entry for a node by
 * position. Nodes stay in entries_ for later redraws, so the list grows as needed and spare nodes
 * are hidden instead of removed.
 */
#include "facilities/ui_skill.h"

#include "core/game_manager.h"
#include "core/ui_services.h"
#include "facilities/skill_rules.h"

using namespace platform::ui;

namespace {

NodeSpec EntryLayout() {
  return Column("UISkillItem",
                {
                    Label("Name").Style("subtitle"),
                    Label("Desc").Style("body"),
                })
      .Style("entry");
}

void SetLabel(platform::Node* entry, const char* path, const std::string& text) {
  if (platform::Node* n = entry->Find(path)) n->GetComponent<platform::Text>()->SetText(text);
}

}  // namespace

NodeSpec UISkill::Layout() const {
  return Panel("UISkill", {
                              Row("Titles",
                                  {
                                      Label("SkillTitle").Style("caption"),
                                      Label("DescTitle").Style("caption"),
                                  }),
                              Label("NoSkillTip").Style("tip"),
                              ScrollList("Items"),
                              Btn("BackBtn"),
                          });
}

void UISkill::BtnEvent() {
  OnClick("BackBtn", [this] {
    UIServices::PlaySound("pick");
    Hide();
  });
}

void UISkill::Show() {
  Screen::Show();
  auto& hooks = GameManager::Instance().hooks;
  if (hooks.showSkillRedPoint) hooks.showSkillRedPoint(false);
}

// Builds as many entries as it takes for index to be valid, so a caller may ask for a position
// beyond the end.
platform::Node* UISkill::Entry(size_t index) {
  while (entries_.size() <= index) entries_.push_back(BuildUnder(*Find("Items"), EntryLayout()));
  return entries_[index];
}

void UISkill::UpdateUI() {
  SetText("Titles/SkillTitle", UIServices::Text("skill_title"));
  SetText("Titles/DescTitle", UIServices::Text("desc_title"));
  SetText("BackBtn", UIServices::Text("back"));
  shown_.clear();
  for (const auto& [id, level] : GameManager::Instance().playerData.skillDic) {
    // The number of ids so far is this skill's position, so the id must be added after its entry
    // is fetched.
    platform::Node* entry = Entry(shown_.size());
    SetLabel(entry, "Name", SkillRules::Title(id, level));
    SetLabel(entry, "Desc", SkillRules::GetSkillDesc(id));
    entry->SetActive(true);
    shown_.push_back(id);
  }
  // After a redraw with three skills and five nodes, nodes 3 and 4 still hold old text and are
  // hidden here.
  for (size_t i = shown_.size(); i < entries_.size(); ++i) entries_[i]->SetActive(false);
  const bool none = shown_.empty();
  SetText("NoSkillTip", none ? UIServices::Text("tip_no_skill") : std::string());
  if (platform::Node* n = Find("NoSkillTip")) n->SetActive(none);
  if (platform::Node* n = Find("Titles")) n->SetActive(!none);
}
