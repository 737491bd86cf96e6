/*
 * Builds the settings sheet, connects its buttons and moves the player between its parts. The main
 * part (commands, switches and links) is hidden while the thank-you panel, the import area or the
 * gift area is open, and the back button leaves an open area before it closes the sheet. Layout()
 * names the nodes, BtnEvent() ties handlers to them by path, OnShow() loads the switch states and
 * UpdateUI() writes the texts. Redeemed rewards wait in grid_, which item cells reach through the
 * hooks set by RegisterItemGrid().
 */
#include "persistence/ui_setting.h"

#include "app/change_language_panel.h"
#include "app/localization.h"
#include "app/main_app.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "persistence/archive_manager.h"
#include "platform/host_bridge.h"
#include "platform/log.h"
#include "services/gift_code_ui.h"

using namespace platform::ui;

namespace {

std::string Text(const std::string& key) {
  return Localization::Instance().GetString(key);
}

// An unset playSound hook makes this a no-op, so handlers call it without checking.
void Sound(const char* name) {
  if (auto& play = GameManager::Instance().hooks.playSound) play(name);
}

void Tip(const std::string& text, float seconds) {
  GlobalFunction::Instance().ShowTip(text, seconds);
}

// Returns before the player has answered, so work that depends on the answer belongs in the
// callbacks. Callers here pass nullptr for `cancel` when declining needs no action.
void Ask(const std::string& content, BtnEventCallBack ok, BtnEventCallBack cancel) {
  UIManager::Instance().ShowTwoBtnBox(content, Text("btn_ok"), Text("btn_cancel"), std::move(ok),
                                      std::move(cancel));
}

// The commands and switches; each area below replaces them while it is open.
constexpr const char* kMainParts[] = {"Commands", "Switches", "Links"};

}  // namespace

UISetting::UISetting() : grid_(ItemBelong::GiftCode, [this] { grid_.UpdateItem(); }) {}

// Defined here and not in the header, where ChangeLanguagePanel is only forward declared: deleting
// it through the unique_ptr needs the complete type.
UISetting::~UISetting() = default;

// The lambdas capture nothing and look the screen up on each call, so the hook never holds a
// pointer to one particular UISetting. isOpen tests HasInstance() first, so merely asking about
// the grid does not go through Instance().
void UISetting::RegisterItemGrid() {
  auto& hook = ItemGridHooks::Instance().For(ItemBelong::GiftCode);
  hook.isOpen = [] { return UISetting::HasInstance() && UISetting::Instance().IsGiftAreaOpen(); };
  hook.add = [](const std::string& id, int n) { UISetting::Instance().AddItem(id, n); };
  hook.remove = [](const std::string& id, int n) { UISetting::Instance().RemoveItem(id, n); };
}

NodeSpec UISetting::Layout() const {
  // The names given here are the paths used by Find, Get, OnClick and SetText elsewhere, for
  // example "Switches/SoundToggle/Text". Rename a node and its paths together: many lookups are
  // null-checked, so a stale path would just skip its work without a message.
  return Panel("UISetting",
               {
                   Label("Title").Style("title"),
                   Label("TestTip").Style("hint"),
                   Column("Commands",
                          {
                              Btn("SaveBtn").Style("button primary"),
                              Btn("RestartBtn"),
                              Btn("CopyBtn"),
                              Btn("ImportBtn"),
                              Btn("GiftCodeBtn"),
                              Btn("ThanksBtn"),
                          }),
                   Column("Switches",
                          {
                              ToggleBox("GoOutSaveToggle"),
                              ToggleBox("SoundToggle"),
                              ChangeLanguagePanel::Layout("LanguageSwitch"),
                          }),
                   Row("Links",
                       {
                           Btn("MoreBtn"),
                           Btn("RateBtn"),
                           Btn("CommunityBtn"),
                           Btn("PrivacyBtn"),
                           Btn("AgreementBtn"),
                       }),
                   Column("ThanksPanel", {Label("ThanksText").Style("dialog-text")}).Inactive(),
                   Column("GiftArea",
                          {
                              Label("GiftTitle").Style("title"),
                              Label("GiftTip"),
                              Grid("GiftGrid", 4),
                              Btn("GetAllBtn").Style("button primary"),
                          })
                       .Inactive(),
                   Column("ImportArea",
                          {
                              Label("ImportTip"),
                              Input("ImportInput"),
                              Btn("ImportOkBtn").Style("button primary"),
                          })
                       .Inactive(),
                   Btn("BackBtn"),
               })
      // A sheet: the bag stays in view and usable, so gift rewards can be tapped into it.
      .Style("panel sheet");
}

void UISetting::BtnEvent() {
  // The grid node comes from the built layout, so grid_ receives it here and not in the
  // constructor.
  grid_.SetGrid(Find("GiftArea/GiftGrid"));
  RegisterItemGrid();
  OnClick("Commands/SaveBtn", [this] { SaveBtnPress(); });
  OnClick("Commands/RestartBtn", [this] { RestartBtnPress(); });
  OnClick("Commands/CopyBtn", [this] { CopyArchiveBtnPress(); });
  OnClick("Commands/ImportBtn", [this] { ImportBtnPress(); });
  OnClick("Commands/GiftCodeBtn", [this] { GiftCodeBtnPress(); });
  OnClick("Commands/ThanksBtn", [this] { ThanksBtnPress(); });
  OnClick("Links/MoreBtn", [this] { MoreGamesBtnPress(); });
  OnClick("Links/RateBtn", [this] { RateBtnPress(); });
  OnClick("Links/CommunityBtn", [this] { CommunityBtnPress(); });
  OnClick("Links/PrivacyBtn", [this] { PrivacyBtnPress(); });
  OnClick("Links/AgreementBtn", [this] { AgreementBtnPress(); });
  OnClick("GiftArea/GetAllBtn", [this] { GetAll(); });
  OnClick("ImportArea/ImportOkBtn", [this] { ImportOkBtnPress(); });
  OnClick("BackBtn", [this] { BackBtnPress(); });
  if (auto* toggle = Get<platform::Toggle>("Switches/GoOutSaveToggle")) {
    toggle->onValueChanged().AddListener([this](bool on) { GoOutSaveChanged(on); });
  }
  if (auto* toggle = Get<platform::Toggle>("Switches/SoundToggle")) {
    toggle->onValueChanged().AddListener([this](bool on) { SoundChanged(on); });
  }
  if (platform::Node* node = Find("Switches/LanguageSwitch")) {
    languageSwitch_ = std::make_unique<ChangeLanguagePanel>(
        *node, std::vector{SystemLanguage::Chinese, SystemLanguage::English,
                           SystemLanguage::ChineseTraditional, SystemLanguage::Spanish});
    // A language change rewrites the texts in place through UpdateUI(), so the sheet need not be
    // reopened to show the new language.
    languageSwitch_->languageChangeEvent().AddListener([this] { UpdateUI(); });
  }
}

void UISetting::OnShow() {
  if (platform::Node* thanks = Find("ThanksPanel")) thanks->SetActive(false);
  if (auto* toggle = Get<platform::Toggle>("Switches/GoOutSaveToggle")) {
    // Set without notifying: otherwise merely opening the screen would run GoOutSaveChanged(),
    // play the press sound and store the value again. The sound switch below is treated alike.
    toggle->SetIsOnWithoutNotify(ArchiveManager::Instance().GoOutSave());
  }
  if (auto* toggle = Get<platform::Toggle>("Switches/SoundToggle")) {
    toggle->SetIsOnWithoutNotify(SoundManager::Instance().SoundOpen());
  }
  // Google Play has its own terms; every other channel shows the studio's agreement.
  const bool googlePlay =
      Main::HasInstance() && Main::Instance().channelType == EChannelType::GooglePlay;
  if (platform::Node* agreement = Find("Links/AgreementBtn")) agreement->SetActive(!googlePlay);
  // ThanksBtnPress() hid the main part, so closing the thank-you panel above must be followed by
  // showing it again. A gift or import area that is still open keeps its place instead, since the
  // main part and an area are not meant to show together.
  if (!IsGiftAreaOpen() && !IsImportOpen()) ShowMainPart(true);
  UpdateUI();
}

void UISetting::OnHide() {}

void UISetting::UpdateUI() {
  SetText("Title", Text("setting_btn"));
  SetText("TestTip", Text("test_tip"));
  SetText("Commands/SaveBtn", Text("setting_save_game"));
  SetText("Commands/RestartBtn", Text("setting_clean_game"));
  SetText("Commands/CopyBtn", Text("setting_copy_game"));
  SetText("Commands/ImportBtn", Text("setting_import_game"));
  SetText("Commands/GiftCodeBtn", Text("setting_giftCode"));
  SetText("Commands/ThanksBtn", Text("setting_thanks"));
  SetText("Switches/GoOutSaveToggle/Text", Text("setting_save"));
  SetText("Switches/SoundToggle/Text", Text("setting_sound"));
  SetText("Links/MoreBtn", Text("setting_more"));
  SetText("Links/RateBtn", Text("setting_rate"));
  SetText("Links/CommunityBtn", Text("setting_qq"));
  SetText("Links/PrivacyBtn", Text("ys_btn"));
  SetText("Links/AgreementBtn", Text("yh_btn"));
  SetText("ThanksPanel/ThanksText", Text("setting_thanks_text"));
  SetText("GiftArea/GiftTitle", Text("setting_giftCode"));
  SetText("GiftArea/GetAllBtn", Text("getall"));
  SetText("ImportArea/ImportTip", Text("setting_import_tip"));
  SetText("ImportArea/ImportOkBtn", Text("setting_import_game"));
  if (auto* input = Get<platform::InputField>("ImportArea/ImportInput")) {
    input->SetPlaceholder(Text("setting_import_placeholder"));
  }
  SetText("BackBtn", Text("back"));
  // The switch is null until BtnEvent() has built it.
  if (languageSwitch_) languageSwitch_->ShowLanguageName();
}

// Unlike the two checks below, this one also requires the screen itself to be shown. The item
// cells' hook relies on it: a hidden sheet whose gift area is still active must not receive tapped
// items.
bool UISetting::IsGiftAreaOpen() {
  platform::Node* area = Find("GiftArea");
  return IsShow() && area && area->activeSelf();
}

bool UISetting::IsThanksOpen() {
  platform::Node* panel = Find("ThanksPanel");
  return panel && panel->activeSelf();
}

bool UISetting::IsImportOpen() {
  platform::Node* area = Find("ImportArea");
  return area && area->activeSelf();
}

// The title, the hint and the back button are not among these parts, so they stay visible in every
// area.
void UISetting::ShowMainPart(bool show) {
  for (const char* part : kMainParts) {
    if (platform::Node* node = Find(part)) node->SetActive(show);
  }
}

// --- commands ------------------------------------------------------------------------------------

void UISetting::SaveBtnPress() {
  Sound("pick");
  ArchiveManager::Instance().SavePlayerData();
}

void UISetting::RestartBtnPress() {
  // The restart happens only in the ok callback; declining leaves both the slot and the sheet as
  // they are.
  Ask(
      Text("tip_restart_game"),
      [this] {
        Hide();
        ArchiveManager::Instance().RestartCurrentSlot();
      },
      nullptr);
}

void UISetting::CopyArchiveBtnPress() {
  platform::HostBridge().CopyToClipboard(ArchiveManager::Instance().GetGameArchiveString());
}

void UISetting::ImportBtnPress() {
  Sound("pick");
  // Starts each import with an empty field, so text from an earlier attempt is not sent by
  // mistake.
  if (auto* input = Get<platform::InputField>("ImportArea/ImportInput"))
    input->SetTextWithoutNotify("");
  ShowMainPart(false);
  if (platform::Node* area = Find("ImportArea")) area->SetActive(true);
}

// Works in two stages: CheckGameArchive() judges the text without changing the game, and
// ImportGameArchive() runs only after the player agrees. Both return an empty string for success
// and otherwise the reason, which is placed into the "setting_import_bad" message.
void UISetting::ImportOkBtnPress() {
  auto* input = Get<platform::InputField>("ImportArea/ImportInput");
  // A missing field yields an empty text, which goes through the same check as anything typed.
  std::string text = input ? input->text() : std::string();
  // Check before asking: a text that does not read changes nothing and says why.
  if (std::string problem = ArchiveManager::Instance().CheckGameArchive(text); !problem.empty()) {
    Tip(Localization::Instance().GetFormatString("setting_import_bad", {problem}), 3);
    return;
  }
  Ask(
      Text("setting_import_ask"),
      [this, text] {
        std::string problem = ArchiveManager::Instance().ImportGameArchive(text);
        // The import can still fail after a good check. The area then stays open with its text, so
        // the player can correct it or go back.
        if (!problem.empty()) {
          Tip(Localization::Instance().GetFormatString("setting_import_bad", {problem}), 3);
          return;
        }
        // Close the area before hiding: OnShow() leaves an open import area alone, so the next
        // visit would otherwise start there and not at the commands.
        CloseSubArea();
        Hide();
      },
      nullptr);
}

void UISetting::GoOutSaveChanged(bool on) {
  Sound("pick");
  platform::SaveResult result = ArchiveManager::Instance().SetGoOutSave(on);
  // The result tests false when the change was not carried out; its message then tells the player
  // why.
  if (!result) Tip(result.message, 3);
}

void UISetting::SoundChanged(bool on) {
  // With sound going off the press is still heard; turning it on plays once it is on.
  if (!on) Sound("pick");
  if (on) {
    SoundManager::Instance().ResumeSound();
    Sound("pick");
  } else {
    SoundManager::Instance().StopSound();
  }
}

void UISetting::ThanksBtnPress() {
  ShowMainPart(false);
  if (platform::Node* panel = Find("ThanksPanel")) panel->SetActive(true);
}

void UISetting::GiftCodeBtnPress() {
  // The callback looks the screen up again and does not capture `this`, because the answer may
  // arrive after the screen is gone.
  GiftCodeUI::Instance().Show([](const GCResponseData& answer) {
    if (UISetting::HasInstance()) UISetting::Instance().OnGiftCodeRedeemed(answer);
  });
}

void UISetting::OnGiftCodeRedeemed(const GCResponseData& answer) {
  if (GiftCodeUI::HasInstance()) GiftCodeUI::Instance().Hide();
  ShowMainPart(false);
  if (platform::Node* area = Find("GiftArea")) area->SetActive(true);
  // Empties the grid first, so the amounts shown come from this answer alone.
  grid_.ReleaseItems();
  grid_.itemDic.clear();
  for (const GCResponseContent& reward : answer.content_obj) {
    // The answer gives item names while the grid is keyed by id. A bad entry is skipped and the
    // rest still arrive: with a known item times 3, an unknown name and a known item times 0, only
    // the first is added.
    const ItemData* item = DBManager::Instance().GetItemDataByName(reward.name);
    if (!item) {
      platform::log::Warn("gift code: no item named \"{}\"", reward.name);
      continue;
    }
    if (reward.number <= 0) continue;
    grid_.AddItem(item->id, reward.number);
  }
  SetText("GiftArea/GiftTip", Text("gift_code_success"));
  isGiftCodeItem = true;
  // The loop fills grid_ directly and redraws once here; UISetting::AddItem() would redraw after
  // each reward.
  grid_.UpdateItem();
}

void UISetting::MoreGamesBtnPress() {
  Sound("pick");
  Main::Instance().OpenMoreGames();
}

void UISetting::RateBtnPress() {
  Sound("pick");
  Main::Instance().OpenCurGameOnMarket(false);
}

void UISetting::CommunityBtnPress() {
  Sound("pick");
  Main::Instance().OpenCommunity();
}

void UISetting::PrivacyBtnPress() {
  Sound("pick");
  Main::Instance().OpenPrivacy();
}

void UISetting::AgreementBtnPress() {
  Sound("pick");
  Main::Instance().OpenUserAgreement();
}

// --- the reward grid
// -------------------------------------------------------------------------------

void UISetting::AddItem(const std::string& id, int amount) {
  // The item cells' hook comes through here one change at a time, so the redraw follows at once.
  grid_.AddItem(id, amount);
  grid_.UpdateItem();
}

void UISetting::RemoveItem(const std::string& id, int amount) {
  grid_.RemoveItem(id, amount);
  grid_.UpdateItem();
}

void UISetting::GetAll() {
  grid_.GetAll();
}

// --- leaving
// ---------------------------------------------------------------------------------------

void UISetting::CloseGiftArea() {
  // Discards whatever is still in the grid, so a caller must first ask the player if itemDic is
  // not empty.
  grid_.ReleaseItems();
  grid_.itemDic.clear();
  isGiftCodeItem = false;
  if (platform::Node* area = Find("GiftArea")) area->SetActive(false);
  ShowMainPart(true);
}

void UISetting::CloseSubArea() {
  // Serves both the import area and the thank-you panel; switching off the one that is already
  // closed does no harm.
  if (platform::Node* area = Find("ImportArea")) area->SetActive(false);
  if (platform::Node* panel = Find("ThanksPanel")) panel->SetActive(false);
  ShowMainPart(true);
}

void UISetting::BackBtnPress() {
  // The order of the tests matters. An open panel or import area is closed first, then a sheet
  // without a gift area is hidden, and only the gift area is left for the code below.
  if (IsThanksOpen() || IsImportOpen()) {
    CloseSubArea();
    return;
  }
  if (!IsGiftAreaOpen()) {
    Sound("pick");
    Hide();
    return;
  }
  // With nothing left in the grid nothing can be lost, so the area closes without a question.
  if (grid_.itemDic.empty()) {
    CloseGiftArea();
    Sound("pick");
    return;
  }
  Ask(
      Text("tip_give_up_things"),
      [this] {
        CloseGiftArea();
        Sound("pick");
      },
      nullptr);
}

// Registers the grid hooks before the screen has been opened, and fetches the screen only when the
// opener runs. The opener's string argument is ignored.
void InstallSettingScreen() {
  UISetting::RegisterItemGrid();
  UICtrl::Instance().SetOpener("setting", [](const std::string&) { UISetting::Instance().Show(); });
}
