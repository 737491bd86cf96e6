#pragma once
// The first game screen of every start once the slot list exists: the five save slots by their
// titles, the game's name and version, three links (more games, rate us, the player community)
// and, on some channels, a tile promoting another of the studio's titles.
//
// A slot that cannot be read (another password, damaged bytes) is marked, and touching it asks
// whether to start it afresh; nothing replaces it unless the player says so. A store that could
// not be opened shows its problem above the slots.
//
// A slot with earlier saves (the saves before its last three) shows a button under it that lists
// them with their titles and times; touching one asks first, then puts it back, and the save it
// replaces becomes an earlier save. A slot that cannot be read offers its newest earlier save
// that can before offering to start afresh.
//
//   UISelectArchive::Instance().Show();   // ArchiveManager::InitGame does this at start-up
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
#include "persistence/archive_manager.h"
#include "persistence/ui_select_archive_item.h"

enum class EChannelType;

class UISelectArchive : public Singleton<UISelectArchive>, public Screen {
 public:
  // One of the studio's other titles, as the promotion tile shows it.
  struct PromoTitle {
    std::string name;
    std::string icon;
    std::string url;
  };

  UISelectArchive();
  ~UISelectArchive() override;

  void Show() override;
  void UpdateUI() override;

  // Touching a slot entry: create it when empty, hide, make it current, load it.
  void OnArchiveItemTouch(UISelectArchiveItem& item);
  // The list of a slot's earlier saves, in place of the slots; -1 when it is closed.
  void ShowEarlierSaves(int slotId);
  void HideEarlierSaves();
  int earlierSlot() const { return earlierSlot_; }

  const std::vector<PromoTitle>& promoList() const { return promoList_; }
  // The promoted title on show, or nullptr.
  const PromoTitle* shownPromo() const { return shownPromo_; }
  // The slot entries built so far (the first five are the slots, in order).
  const std::vector<std::unique_ptr<UISelectArchiveItem>>& items() const { return items_; }

  // The studio's other titles promoted on `channel`: the title list of the app (`Main`), less
  // this title, each with its page in that channel's store. Empty on channels without a tile.
  static std::vector<PromoTitle> PromoTitlesFor(EChannelType channel);

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;

 private:
  void ShowPromo();
  // `offerEarlier`: first offer the slot's newest earlier save that reads, when there is one.
  void AskStartAfresh(int slotId, bool offerEarlier);
  // Asks whether to put the earlier save back into the slot, and does it.
  void AskRestore(int slotId, const ArchiveManager::EarlierSave& save, bool thenAskAfresh);
  // The save file lost saves since the last start (or cannot be opened) and a copy exists: ask
  // once whether to put the copy back.
  void OfferBackup();
  UISelectArchiveItem& NextItem(size_t index);

  std::vector<std::unique_ptr<UISelectArchiveItem>> items_;
  std::vector<PromoTitle> promoList_;
  const PromoTitle* shownPromo_ = nullptr;
  int earlierSlot_ = -1;
};
