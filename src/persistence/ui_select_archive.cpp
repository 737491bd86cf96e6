/*
 * Shows the save slots and turns touches on them into calls on the archive manager, which holds
 * the saves; the screen keeps only its entries, the promotion list and which slot's earlier saves
 * are open. Show resets that state, has the base class fill the nodes through UpdateUI, then adds
 * the promotion tile and the backup question. Touching a slot loads it at once when it is readable
 * or newly created, and otherwise goes through the questions of AskRestore and AskStartAfresh.
 * Their answers run as callbacks, so these capture slot ids and copied values and fetch services
 * and results anew.
 */
#include "persistence/ui_select_archive.h"

#include "app/localization.h"
#include "app/main_app.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "app/util.h"
#include "core/ui_services.h"
#include "data/global_function.h"
#include "persistence/archive_manager.h"
#include "platform/app_context.h"
#include "platform/host_bridge.h"
#include "platform/log.h"
#include "platform/save_backup.h"
#include "platform/save_store_sqlite.h"

using namespace platform::ui;

namespace {

void PlayPick() {
  UIServices::PlaySound("pick");
}

// The title's name in the player's language.
std::string TitleName(const GameTitleData& title) {
  bool chinese = Localization::Instance().IsChineseFamily();
  const std::string& preferred = chinese ? title.nameCn : title.nameEn;
  // A title named in one language only is shown under that name; with neither, the result is empty
  // and the caller has to cope, as UpdateUI does by keeping `gameName`.
  return preferred.empty() ? (chinese ? title.nameEn : title.nameCn) : preferred;
}

}  // namespace

UISelectArchive::UISelectArchive() = default;
UISelectArchive::~UISelectArchive() = default;

NodeSpec UISelectArchive::Layout() const {
  // The node names are the paths that OnClick, SetText and Find use below ("Earlier/CloseBtn"), so
  // a rename has to be made in both places. The parts marked Inactive stay hidden until there is
  // something to show in them.
  return Panel("UISelectArchive", {
                                      Label("NameVersion").Style("title"),
                                      Label("StoreProblem").Style("warning").Inactive(),
                                      Column("List"),
                                      Group("Earlier",
                                            {
                                                Label("Title").Style("subtitle"),
                                                Column("Versions"),
                                                Btn("CloseBtn"),
                                            })
                                          .Style("card")
                                          .Inactive(),
                                      Row("Links", {Btn("MoreBtn"), Btn("RateBtn"), Btn("QQBtn")}),
                                      Group("Promo",
                                            {
                                                Img("Icon"),
                                                Label("Name"),
                                                Btn("LinkBtn"),
                                            })
                                          .Style("promo-tile")
                                          .Inactive(),
                                  });
}

std::vector<UISelectArchive::PromoTitle> UISelectArchive::PromoTitlesFor(EChannelType channel) {
  std::vector<PromoTitle> out;
  if (channel != EChannelType::TapTap && channel != EChannelType::HYKB) return out;
  const Main& app = Main::Instance();
  for (const GameTitleData& title : app.gameList) {
    if (title.id == app.gameType) continue;  // never promote the game the player is in
    const std::string& url = channel == EChannelType::TapTap ? title.tapTapLink : title.hykbLink;
    // A title with no page for this channel is left out, so a tile on show has a link to open.
    if (url.empty()) continue;
    out.push_back({TitleName(title), title.iconFile, url});
  }
  return out;
}

void UISelectArchive::BtnEvent() {
  // The promotion list is made once, for the channel this build runs on.
  promoList_ = PromoTitlesFor(Main::Instance().channelType);
  OnClick("Links/MoreBtn", [] {
    PlayPick();
    Util::MoreGame();
  });
  OnClick("Links/RateBtn", [] {
    PlayPick();
    Main::Instance().OpenCurGameOnMarket(false);
  });
  OnClick("Links/QQBtn", [] {
    PlayPick();
    Util::JionQQ();
  });
  OnClick("Earlier/CloseBtn", [this] {
    PlayPick();
    HideEarlierSaves();
  });
  OnClick("Promo/LinkBtn", [this] {
    PlayPick();
    // Read at the touch instead of being captured, because each Show may pick another title.
    if (shownPromo_) platform::HostBridge().OpenUrl(shownPromo_->url);
  });
}

// The order matters. Entries are switched off first and NextItem switches on those in use; closing
// the earlier saves sets `earlierSlot_` to -1, so the UpdateUI inside Screen::Show does not reopen
// them. ShowPromo uses its node without a null check and therefore has to follow Screen::Show.
void UISelectArchive::Show() {
  for (auto& item : items_) item->SetActive(false);
  HideEarlierSaves();
  Screen::Show();  // builds the entries (UpdateUI) and brings the screen to the front
  ShowPromo();
  OfferBackup();
}

void UISelectArchive::OfferBackup() {
  auto& context = platform::AppContext::Current();
  platform::SaveBackup* backup = context.Service<platform::SaveBackup>();
  if (!backup || !backup->offer()) return;
  auto& loc = Localization::Instance();
  // A negative `rootsBefore()` selects the question that quotes the open problem; otherwise the
  // player sees both counts, before and now, to judge what was lost.
  std::string question =
      backup->rootsBefore() < 0
          ? loc.Format("save_backup_ask_damaged", backup->openProblem())
          : loc.Format("save_backup_ask", backup->rootsBefore(), backup->rootsNow());
  UIManager::Instance().ShowTwoBtnBox(
      question, UIServices::TextOr("btn_ok", "OK"), UIServices::TextOr("btn_cancel", "Cancel"),
      [this] {
        // Looked up again because the answer may come long after OfferBackup has returned; without
        // the service the answer does nothing.
        auto& ctx = platform::AppContext::Current();
        platform::SaveBackup* b = ctx.Service<platform::SaveBackup>();
        if (!b) return;
        std::filesystem::path keptAs;
        // An empty text means success, anything else is the reason shown to the player.
        std::string why = b->Restore(ctx, &keptAs);
        // Run after a failed restore too, and before UpdateUI, so the entries are drawn from what
        // the manager holds after the attempt.
        ArchiveManager::Instance().Init();
        auto& l = Localization::Instance();
        GlobalFunction::Instance().ShowTip(why.empty()
                                               ? l.Format("save_backup_done", keptAs.string())
                                               : l.Format("save_backup_failed", why),
                                           5.0f);
        UpdateUI();
      },
      [] {
        auto& ctx = platform::AppContext::Current();
        if (platform::SaveBackup* b = ctx.Service<platform::SaveBackup>()) {
          // The pointer cast gives null when the store is of another kind, and Decline is then
          // called with null.
          b->Decline(dynamic_cast<platform::SqliteSaveStore*>(ctx.Service<platform::ISaveStore>()));
        }
      });
}

// Entries are built on first use and kept. `index` may be at most `items_.size()`, so callers go
// up from 0 without gaps. Each new entry adds two neighbours to "List", the slot and its
// earlier-saves button: index 2 adds UISelectArchiveItem2 and UISelectArchiveEarlier2 as children
// 4 and 5.
UISelectArchiveItem& UISelectArchive::NextItem(size_t index) {
  if (index == items_.size()) {
    platform::Node* node = BuildUnder(*Find("List"), UISelectArchiveItem::Layout());
    node->SetName("UISelectArchiveItem" + std::to_string(index));
    platform::Node* earlier = BuildUnder(*Find("List"), UISelectArchiveItem::EarlierLayout());
    earlier->SetName("UISelectArchiveEarlier" + std::to_string(index));
    items_.push_back(std::make_unique<UISelectArchiveItem>(
        *node, [this](UISelectArchiveItem& item) { OnArchiveItemTouch(item); }, earlier,
        [this](UISelectArchiveItem& item) {
          PlayPick();
          ShowEarlierSaves(item.id);
        }));
  }
  UISelectArchiveItem& item = *items_[index];
  item.node().SetActive(true);
  return item;
}

void UISelectArchive::UpdateUI() {
  const Main& app = Main::Instance();
  std::string name = app.gameName;
  // The app's own name stays when the title list has no entry for this game or the entry has no
  // name.
  if (const GameTitleData* own = app.GetGameData(app.gameType)) {
    if (std::string n = TitleName(*own); !n.empty()) name = n;
  }
  SetText("NameVersion",
          Localization::FormatText("{0}\n <size=20>{1}</size>", {name, app.showVersion}));
  SetText("Links/MoreBtn", UIServices::TextOr("setting_more", "More games"));
  SetText("Links/RateBtn", UIServices::TextOr("setting_rate", "Rate us"));
  SetText("Links/QQBtn", UIServices::TextOr("setting_qq", "Join community"));

  auto& archive = ArchiveManager::Instance();
  std::string problem = archive.StoreProblem();
  if (platform::Node* n = Find("StoreProblem")) n->SetActive(!problem.empty());
  SetText("StoreProblem", problem);

  for (int id = 0; id < ArchiveManager::kSlotCount; ++id)
    NextItem(static_cast<size_t>(id)).Init(id);
  // An open list of earlier saves is filled again from the current summary; if the slot has none
  // left, ShowEarlierSaves closes it.
  if (earlierSlot_ >= 0) ShowEarlierSaves(earlierSlot_);
}

void UISelectArchive::ShowEarlierSaves(int slotId) {
  const auto& saves = ArchiveManager::Instance().GetSlotSummary(slotId).earlier;
  if (saves.empty()) return HideEarlierSaves();
  earlierSlot_ = slotId;
  auto& loc = Localization::Instance();
  Find("List")->SetActive(false);
  Find("Earlier")->SetActive(true);
  // Slot ids count from 0 but players see them from 1, so slot 0 is shown as 1 here and in the
  // questions below.
  SetText("Earlier/Title", loc.Format("archive_earlier_title", slotId + 1));
  SetText("Earlier/CloseBtn", UIServices::Text("back"));
  // One button per earlier save, newest first; buttons are kept between showings.
  platform::Node* list = Find("Earlier/Versions");
  size_t i = 0;
  for (; i < saves.size(); ++i) {
    const ArchiveManager::EarlierSave& save = saves[i];
    // Button i shows save i whatever the slot. With three buttons built and two saves, buttons 0
    // and 1 are rewritten and button 2 is hidden by the last loop.
    platform::Node* entry = i < list->childCount() ? list->GetChild(i) : nullptr;
    if (!entry) {
      entry = BuildUnder(*list, Btn("Version"));
      entry->SetName("Version" + std::to_string(i));
      // Added once, when the button is made, and captures only the position: the same button later
      // serves other slots, so slot and save are looked up at the touch. Capturing `save` would
      // leave a reference to an old list.
      entry->GetComponent<platform::Button>()->onClick().AddListener([this, i] {
        const auto& now = ArchiveManager::Instance().GetSlotSummary(earlierSlot_).earlier;
        if (earlierSlot_ < 0 || i >= now.size() || !now[i].readable) return;
        PlayPick();
        AskRestore(earlierSlot_, now[i], false);
      });
    }
    entry->SetActive(true);
    // An unreadable save stays in the list with its time but cannot be pressed.
    entry->GetComponent<platform::Button>()->SetInteractable(save.readable);
    std::string title = save.readable ? save.title : loc.GetString("archive_earlier_unreadable");
    std::string when = loc.Format("archive_earlier_when", save.when);
    if (platform::Node* label = entry->Find("Text")) {
      label->GetComponent<platform::Text>()->SetText(title + "\n<size=20>" + when + "</size>");
    }
  }
  for (; i < list->childCount(); ++i) list->GetChild(i)->SetActive(false);
}

// Also called by Show before the nodes are sure to exist, hence the null checks.
void UISelectArchive::HideEarlierSaves() {
  earlierSlot_ = -1;
  if (platform::Node* earlier = Find("Earlier")) earlier->SetActive(false);
  if (platform::Node* list = Find("List")) list->SetActive(true);
}

// With `thenAskAfresh` set, cancelling leads on to AskStartAfresh with `offerEarlier` false;
// passing true there would offer the same save again without end. Otherwise cancelling has no
// callback.
void UISelectArchive::AskRestore(int slotId, const ArchiveManager::EarlierSave& save,
                                 bool thenAskAfresh) {
  auto& loc = Localization::Instance();
  const std::string question =
      thenAskAfresh ? loc.Format("archive_damaged_restore_ask", slotId + 1, save.title, save.when)
                    : loc.Format("archive_restore_ask", slotId + 1, save.title, save.when);
  // Copied because `save` may be an element of the manager's own list, which can change before the
  // player answers.
  const int64_t version = save.version;
  const std::string title = save.title;
  UIManager::Instance().ShowTwoBtnBox(
      question, UIServices::TextOr("btn_ok", "OK"), UIServices::TextOr("btn_cancel", "Cancel"),
      [this, slotId, version, title] {
        platform::SaveResult result =
            ArchiveManager::Instance().RestoreEarlierSave(slotId, version);
        auto& l = Localization::Instance();
        GlobalFunction::Instance().ShowTip(
            result ? l.Format("archive_restore_done", slotId + 1, title) : result.message, 4.0f);
        // After a failure the list stays open and UpdateUI refills it; after a success the player
        // is back at the slots and still has to touch one to play.
        if (result) HideEarlierSaves();
        UpdateUI();
      },
      thenAskAfresh ? BtnEventCallBack([this, slotId] { AskStartAfresh(slotId, false); })
                    : BtnEventCallBack(nullptr));
}

void UISelectArchive::ShowPromo() {
  // Cleared first, so the early return below leaves no title behind for the link button.
  shownPromo_ = nullptr;
  platform::Node* tile = Find("Promo");
  EChannelType channel = Main::Instance().channelType;
  if (channel == EChannelType::AppleStore || channel == EChannelType::GooglePlay ||
      promoList_.empty()) {
    tile->SetActive(false);
    return;
  }
  // The upper bound is the list's size, so Range has to exclude it: with three titles the index
  // must be 0, 1 or 2.
  int pick = platform::AppContext::Current().random().Range(0, static_cast<int>(promoList_.size()));
  // Points into `promoList_`, which must not be changed while the tile is on show.
  shownPromo_ = &promoList_[static_cast<size_t>(pick)];
  if (auto* icon = Get<platform::Image>("Promo/Icon")) icon->SetSprite(shownPromo_->icon);
  SetText("Promo/Name", shownPromo_->name);
  SetText("Promo/LinkBtn", UIServices::TextOr("btn_ok", "OK"));
  tile->SetActive(true);
}

void UISelectArchive::OnArchiveItemTouch(UISelectArchiveItem& item) {
  auto& archive = ArchiveManager::Instance();
  // Checked before the empty case, so a damaged slot is never created over or loaded without a
  // question.
  if (item.isDamaged) {
    AskStartAfresh(item.id, true);
    return;
  }
  if (item.isEmpty) {
    if (platform::SaveResult made = archive.CreateNewArchiveItem(item.id); !made) {
      // Without the slot on disk the game would not be kept: say so. Where the store keeps the
      // slot in memory only (no save file could be opened), the game can still be played.
      GlobalFunction::Instance().ShowTip(made.message, 3.0f);
      if (archive.IsArchiveIsEmpty(item.id)) return;
    }
  }
  Hide();
  // RestoeGameDataV2 takes no slot id, so the current slot has to be set before the call.
  archive.curArchiveId = item.id;
  archive.RestoeGameDataV2();
}

void UISelectArchive::AskStartAfresh(int slotId, bool offerEarlier) {
  auto& archive = ArchiveManager::Instance();
  if (offerEarlier) {
    // An earlier save that reads is the better way back: it is offered first.
    if (auto save = archive.NewestReadableEarlierSave(slotId)) {
      AskRestore(slotId, *save, true);
      return;
    }
  }
  std::string problem = archive.GetArchiveProblem(slotId);
  std::string question = Localization::Instance().Format("archive_damaged_ask", slotId + 1);
  // An empty text or the bare key counts as a missing translation; the English text then stands
  // in, with slot 0 giving "Slot 1 cannot be read."
  if (question.empty() || question == "archive_damaged_ask") {
    question = "Slot " + std::to_string(slotId + 1) +
               " cannot be read. Start a new game in it? The unreadable save will be lost.";
  }
  UIManager::Instance().ShowTwoBtnBox(
      problem + "\n" + question, UIServices::TextOr("btn_ok", "OK"),
      UIServices::TextOr("btn_cancel", "Cancel"),
      [this, slotId] {
        auto& manager = ArchiveManager::Instance();
        platform::SaveResult result = manager.StartArchiveAfresh(slotId);
        // On failure the screen stays up with its entries redrawn, and `curArchiveId` is left as
        // it was.
        if (!result) {
          GlobalFunction::Instance().ShowTip(result.message, 3.0f);
          UpdateUI();
          return;
        }
        Hide();
        manager.curArchiveId = slotId;
        manager.RestoeGameDataV2();
      },
      nullptr);
}
