#include "bootstrap/game_bootstrap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "app/localization.h"
#include "app/logo_panel.h"
#include "app/screen.h"
#include "app/singleton.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "collections/collections_install.h"
#include "combat/combat_install.h"
#include "core/game_manager.h"
#include "core/ui_ctrl.h"
#include "core/ui_game_over.h"
#include "core/ui_generation.h"
#include "core/ui_item.h"
#include "core/ui_journal.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "facilities/gear_install.h"
#include "facilities/home_hooks.h"
#include "facilities/studio.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_build.h"
#include "facilities/ui_building.h"
#include "persistence/archive_manager.h"
#include "persistence/ui_select_archive.h"
#include "persistence/ui_setting.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "services/gift_code_ui.h"
#include "services/sdk_manager_v2.h"
#include "story/story_hooks.h"
#include "world/market_install.h"
#include "world/ui_place.h"
#include "world/ui_place_list.h"
#include "world/ui_place_resource.h"
#include "world/world_hooks.h"

namespace GameBootstrap {
namespace {

// Whether this game has been started (the slot screen shown or a game brought up) once.
struct StartState : Singleton<StartState> {
  bool started = false;
};

// The building screens the home folder draws; the others (trap, farm, brewery, cooker, well,
// toilet) are registered by their own folders when they exist.
constexpr const char* kHomeBuildings[] = {"build",      "sleepPlace",   "bigBox",      "makeTable",
                                          "magicTable", "alchemyTable", "scienceTable"};

template <class S>
void AddHideable(const char* name) {
  UICtrl::Instance().AddHideable(name, [] {
    if (S::HasInstance()) S::Instance().Hide();
  });
}

void InstallScreens() {
  auto& ctrl = UICtrl::Instance();
  for (const char* id : kHomeBuildings) {
    std::string building = id;
    ctrl.SetBuildingOpener(building, [building] { OpenHomeFacility(building); });
  }
  ctrl.SetOpener("goOut", [](const std::string&) { UIPlaceList::Instance().GoOut(); });
  ctrl.SetOpener("placeList", [](const std::string&) { UIPlaceList::Instance().Show(); });
  ctrl.SetOpener("place", [](const std::string& placeId) { UIPlace::Instance().Show(placeId); });

  // HideAllUI closes these, in this order; screens that are not there yet are not listed.
  AddHideable<UIBigBox>("bigBox");
  AddHideable<UIBuild>("build");
  AddHideable<Studio>("studio");
  AddHideable<UIBed>("bed");
  AddHideable<UIPlaceList>("placeList");
  AddHideable<UIPlace>("place");
  AddHideable<UIPlaceResource>("placeResource");
  AddHideable<UIGameOver>("gameOver");
  AddHideable<UIGeneration>("generation");
  // The altar is a place's event entry.
  WorldHooks::Instance().openGeneration = [] { UIGeneration::Instance().Show(); };
  AddHideable<GiftCodeUI>("giftCode");
  AddHideable<UISetting>("setting");
  AddHideable<UIJournal>("journal");
}

}  // namespace

void InstallShellHooks() {
  // Game code's tips come here. The handler finds the UI manager of the running game each time,
  // so it never points at one that is gone.
  GlobalFunction::Instance().SetTipHandler([](const std::string& text, float seconds) {
    UIManager::Instance().ShowFlyTip(text, seconds);
  });
}

void InstallHooks() {
  // One list of every subsystem's hook installer; a new subsystem adds its line here.
  InstallShellHooks();         // app shell: fly tips
  InstallMainScreenHooks();    // core: main screen, reset
  InstallJournal();            // core: the journal keeps tips; its screen
  InstallBuildingListHooks();  // facilities: the home building list
  InstallHomeHooks();          // facilities: bed, message box
  InstallPersistenceHooks();   // persistence: the go-out save
  InstallWorldHooks();         // world: the gathering grid
  InstallStoryHooks();         // story: quests, towns, robber, tramp, pastor, stones
  InstallCombat();             // combat: dungeons, battles, their screens
  InstallMarket();             // world: the market and its trade screen
  InstallGearScreens();        // facilities: blacksmith, equipment, skills
  InstallCollections();        // collections: handbooks, seven-day gift
  InstallSettingScreen();      // persistence: the settings screen and its gift rewards
  InstallServices();           // services: the ads facade behind the rewarded-ad hook
  InstallScreens();            // the screens the controller opens by name
}

void FollowLanguage() {
  Localization::Instance().onTableTextsChanged = [] {
    DBManager::Instance().ApplyTableTexts();
    UIItem::RewriteNames(platform::AppContext::Current().scene().top());
    Screen::RefreshShownScreens();
  };
  DBManager::Instance().ApplyTableTexts();
}

bool Prepare(std::string* problem) {
  LoadResult loaded = DBManager::Instance().InitDateBase();
  if (!loaded.ok()) {
    if (problem) *problem = "The game's tables could not be loaded:\n" + loaded.Summary();
    return false;
  }
  FollowLanguage();
  UIManager::Instance();
  SoundManager::Instance();
  GameManager::Instance();
  InstallHooks();
  return true;
}

void ReserveStartHeap() {
  // The heap grows a megabyte at a time and keeps what it has (the game's heap hardly shrinks
  // anyway); a thread then maps that megabyte in, a slice at a time so the start's own calls
  // into the kernel do not wait long behind it. Pages the start reaches first it maps itself,
  // as it would have; nothing changes what the memory holds.
  constexpr size_t kReserve = 1 << 20;
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, kReserve);
  void* probe = std::malloc(64 << 10);
  if (!probe) return;
  auto from = reinterpret_cast<uintptr_t>(probe) & ~uintptr_t{4095};
  auto to = reinterpret_cast<uintptr_t>(sbrk(0));
  std::free(probe);
  // The probe comes from the heap's top, below the break; anything else is left alone.
  if (to <= from || to - from > 2 * kReserve) return;
  std::thread([from, to] {
    constexpr uintptr_t kSlice = 64 << 10;
    for (uintptr_t at = from; at < to; at += kSlice) {
      // Older kernels do not know the advice: then the start maps its pages itself.
      if (madvise(reinterpret_cast<void*>(at), std::min(kSlice, to - at), MADV_POPULATE_WRITE))
        return;
    }
  }).detach();
}

void OpenSaves() {
  OpenSaves(
      platform::OpenSaveStore(platform::SaveStoreSettingsFrom(platform::AppContext::Current())));
}

void OpenSaves(platform::OpenedSaveStore opened) {
  std::string problem =
      platform::InstallSaveStore(platform::AppContext::Current(), std::move(opened));
  // The archive manager shows the store's problem on the slot screen; the log keeps it too.
  if (!problem.empty()) platform::log::Error("{}", problem);
}

void StartGame() {
  StartState::Instance().started = true;
  ArchiveManager::Instance().InitGame();
}

ArchiveTextLoad LoadArchiveText(const std::string& text, int slot) {
  auto& archive = ArchiveManager::Instance();
  if (slot < -1 || slot >= ArchiveManager::kSlotCount) {
    return {422, "slot must be 0 to " + std::to_string(ArchiveManager::kSlotCount - 1), -1};
  }
  // Read on a scratch game first: a text that does not read changes nothing at all.
  if (std::string problem = archive.CheckGameArchive(text); !problem.empty()) {
    return {422, problem, -1};
  }
  // The start the logo would have made (the slot list, an earlier version's game moved in); the
  // logo's own timer would otherwise start it later, over the game brought up here.
  if (LogoPanel::HasInstance() && LogoPanel::Instance().IsShow()) LogoPanel::Instance().Hide();
  if (!StartState::Instance().started) StartGame();
  if (UISelectArchive::HasInstance()) UISelectArchive::Instance().Hide();
  if (slot >= 0) archive.curArchiveId = slot;
  if (std::string problem = archive.ImportGameArchive(text); !problem.empty()) {
    // The text read, the game is up, but the slot could not be written.
    return {500, problem, archive.curArchiveId};
  }
  return {200, "", archive.curArchiveId};
}

}  // namespace GameBootstrap
