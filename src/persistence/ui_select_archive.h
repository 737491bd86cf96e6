#pragma once
// The first game screen of every start once the slot list exists: the five save slots by their
// titles, the game's name and version, three links (more games, rate us, the player community)
// and, on some channels, a tile promoting another of the studio's titles.
//
// A slot that cannot be read (another password, damaged bytes) is marked, and touching it asks
// whether to start it afresh; nothing replaces it unless the player says so. A store that could
// not be opened shows its problem above the slots.
//
//   UISelectArchive::Instance().Show();   // ArchiveManager::InitGame does this at start-up
#include <memory>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/singleton.h"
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
  void AskStartAfresh(int slotId);
  // The save file lost saves since the last start (or cannot be opened) and a copy exists: ask
  // once whether to put the copy back.
  void OfferBackup();
  UISelectArchiveItem& NextItem(size_t index);

  std::vector<std::unique_ptr<UISelectArchiveItem>> items_;
  std::vector<PromoTitle> promoList_;
  const PromoTitle* shownPromo_ = nullptr;
};
