/*
 * Shows the journal's entries as a column of text lines and connects the journal to the rest of
 * the game. InstallJournal makes two connections: the tip recorder notes each text it is given
 * through GameManager, and the name "journal" opens the screen. UpdateUI reads the entries from
 * the same GameManager, so a new note appears at the next update.
 */
#include "core/ui_journal.h"

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_services.h"
#include "data/global_function.h"

using namespace platform::ui;

NodeSpec UIJournal::Layout() const {
  return Panel("UIJournal",
               {
                   Label("Title").Style("title"),
                   Label("Empty").Style("hint"),
                   ScrollList("List"),
                   Btn("BackBtn"),
               })
      .Style("panel sheet");
}

void UIJournal::BtnEvent() {
  OnClick("BackBtn", [this] { BackBtnPress(); });
}

void UIJournal::BackBtnPress() {
  UIServices::PlaySound("pick");
  Hide();
}

std::string UIJournal::WhenText(int day, float hour) {
  return Localization::Instance().Format("journal_when", day, Journal::ClockText(hour));
}

void UIJournal::UpdateUI() {
  SetText("Title", UIServices::Text("journal_title"));
  SetText("BackBtn", UIServices::Text("back"));
  const auto& entries = GameManager::Instance().journal.entries();
  SetShown("Empty", entries.empty());
  if (entries.empty()) SetText("Empty", UIServices::Text("journal_empty"));

  // One label per entry, newest first; labels are kept between showings and only hidden.
  platform::Node* list = Need("List");
  if (!list) return;
  size_t i = 0;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++i) {
    // Labels are matched to entries by position. With 5 labels and 3 entries, labels 0 to 2 are
    // rewritten and the last loop hides 3 and 4; SetActive brings them back when the list grows
    // again.
    platform::Node* line = i < list->childCount() ? list->GetChild(i) : nullptr;
    if (!line) line = list->AddChild(Build(Label("Entry").Style("journal-entry")));
    line->SetActive(true);
    line->GetComponent<platform::Text>()->SetText(WhenText(it->day, it->hour) + "  " + it->text);
  }
  for (; i < list->childCount(); ++i) list->GetChild(i)->SetActive(false);
}

void InstallJournal() {
  GlobalFunction::Instance().SetTipRecorder(
      [](const std::string& text) { GameManager::Instance().Note(text); });
  UICtrl::Instance().SetOpener("journal", [](const std::string&) { UIJournal::Instance().Show(); });
}
