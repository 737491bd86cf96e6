#pragma once
// Small shared helpers of the screens: making a widget from a template, and opening the studio's
// pages (more games, the community group, a title's store page) through the host bridge.
//
// Addresses are start-up configuration (AppContext::Config) with the defaults below, so a build
// can point them elsewhere without touching the code:
//   "url.moreGames.TapTap"      the studio's developer page on TapTap (also every other channel)
//   "url.moreGames.HYKB"        the studio's page in the HYKB store
//   "url.moreGames.GooglePlay"  the studio's developer page on Google Play
//   "url.store.Game4399"        this title's page in the 4399 store
//   "url.community"             the studio's community group page
//   "url.market"                a store details page; "{0}" stands for the package id
#include <string>

#include "platform/scene/node.h"

class Util {
 public:
  // Copies `templ` under `parent` (or, without a parent, next to the template; a template at the
  // top of the scene puts its copy there), at local position 0 and scale 1, active, with the
  // copy's widgets bound. nullptr without a template.
  static platform::Node* CreateItem(const platform::Node* templ, platform::Node* parent);
  // The same, returning the copy's T; a copy without a T is removed again and nullptr returned.
  template <class T>
  static T* CreateItem(const platform::Node* templ, platform::Node* parent) {
    platform::Node* copy = CreateItem(templ, parent);
    if (!copy) return nullptr;
    if (T* part = copy->GetComponent<T>()) return part;
    DiscardCopy(copy);
    return nullptr;
  }

  // Opens the studio's list of titles for the current channel.
  static void MoreGame();
  // Opens the studio's community group page.
  static void JionQQ();
  // Opens the store details page of the Android package `packageId`.
  static void OpenOnMarket(const std::string& packageId);

  // The addresses the operations above open (configuration or default).
  static std::string MoreGameAddress(const std::string& channel);
  static std::string CommunityAddress();
  // The store page of `packageId`, the id made safe to stand in an address; empty for no id.
  static std::string MarketAddress(const std::string& packageId);

 private:
  static void DiscardCopy(platform::Node* copy);
};
