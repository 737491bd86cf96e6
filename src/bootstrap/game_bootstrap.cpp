#include "bootstrap/game_bootstrap.h"

#include <atomic>
#include <exception>
#include <future>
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
#include "platform/assets.h"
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

namespace {

bool PrepareWith(LoadResult loaded, std::string* problem) {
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

}  // namespace

struct TableLoad::Job {
  std::filesystem::path folder;
  std::atomic<bool> claimed{false};
  std::promise<TableLoadOutput> promise;
  std::future<TableLoadOutput> result = promise.get_future();
  bool taken = false;

  // Runs the load unless someone already did (or gave it up); true when this call ran it.
  bool Run() {
    if (claimed.exchange(true)) return false;
    try {
      promise.set_value(TableLoader::FromFolder(folder));
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
    return true;
  }
};

TableLoad TableLoad::Begin() {
  auto job = std::make_shared<Job>();
  job->folder = platform::AssetDir() / "tables";
  // The thread keeps the job alive; it touches nothing else once the load is done, so it need
  // not be joined.
  std::thread([job] { job->Run(); }).detach();
  return TableLoad(std::move(job));
}

TableLoad::~TableLoad() {
  if (!job_ || job_->taken) return;
  // Given up: a load not begun never begins; one under way still reads the game's statics, so
  // it must end first.
  if (job_->claimed.exchange(true)) job_->result.wait();
}

bool TableLoad::Underway() const {
  return job_->claimed.load();
}

TableLoadOutput TableLoad::Take() {
  job_->taken = true;
  job_->Run();
  return job_->result.get();
}

bool Prepare(std::string* problem) {
  return PrepareWith(DBManager::Instance().InitDateBase(), problem);
}

bool Prepare(TableLoad tables, std::string* problem) {
  // While the thread loads the tables, the language file is read and parsed here, on the thread
  // that applies it; it is applied (and its problems logged) after the tables, as when read in
  // turn. A thread not yet run leaves the tables to this one.
  if (tables.Underway() && !Localization::HasInstance()) Localization::ReadAhead();
  TableLoadOutput loaded = tables.Take();
  bool ok = PrepareWith(DBManager::Instance().InitDateBase(std::move(loaded)), problem);
  if (!ok) Localization::ForgetReadAhead();
  return ok;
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
