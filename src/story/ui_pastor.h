#pragma once
// The pastor: repairs a magic weapon (chosen by touching it in the bag; it stays there) or heals
// the player fully, each in exchange for watching a rewarded advertisement.
#include <string>

#include "app/screen.h"
#include "app/singleton.h"

class UIItem;

class UIPastor : public Singleton<UIPastor>, public Screen {
 public:
  void Show() override;
  void ShowNormal();
  void ShowWeapon();
  void ShowHp();
  void ActBtnPress();
  void BackBtnPress();
  void Hide() override;
  // A bag item touched while the repair view is open (`weaponId` empty: the cell was touched).
  void UpdateWeaponItem(const std::string& weaponId, int amount);
  bool IsPastorWeapon() const { return IsShow() && isWeapon_; }
  static void RegisterItemGrid();

  const std::string& weaponId() const { return weaponId_; }

 protected:
  platform::ui::NodeSpec Layout() const override;
  void BtnEvent() override;
  void OnHide() override;

 private:
  void Shown(const std::string& path, bool on);
  UIItem* Cell();

  bool isWeapon_ = false;
  bool isHp_ = false;
  std::string weaponId_;
  UIItem* cell_ = nullptr;
};
