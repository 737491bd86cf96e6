/*
 * Turns the cross-promotion JSON into usable entries plus a list of problems, and runs the panel
 * that shows those entries one at a time. Parsing reports bad input in the result instead of
 * throwing, so one bad entry costs only itself, while a bad document gives an empty list. The
 * panel gets its entries through SetEntries, which has to come before Open because Open refuses an
 * empty list. Open and the two arrow buttons set curIndex_ and then call ShowEntry to redraw; the
 * main button acts on the same index.
 */
#include "app/ads_panel.h"

#include <nlohmann/json.hpp>

#include "app/localization.h"
#include "app/util.h"
#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/host_bridge.h"
#include "platform/log.h"

namespace {
// An empty text from the localization counts as missing and gives way to the fallback.
std::string Label(const char* key, const char* fallback) {
  std::string text = Localization::Instance().GetString(key);
  return text.empty() ? std::string(fallback) : text;
}
}  // namespace

CrossPromoConfig ParseCrossPromoConfig(const std::string& text) {
  CrossPromoConfig out;
  // With exceptions off, malformed text comes back as a discarded value, which has to be tested
  // before anything else is read from it.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    out.problems.push_back("not valid JSON");
    return out;
  }
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
    out.problems.push_back("expected an object with an \"entries\" list");
    return out;
  }
  int index = 0;
  for (const auto& item : doc["entries"]) {
    // The index is zero-based and advances for rejected elements too, so a problem in the third
    // element reads "entry 2" whatever happened to the first two.
    std::string where = "entry " + std::to_string(index++);
    if (!item.is_object()) {
      out.problems.push_back(where + ": not an object");
      continue;
    }
    // A field that is absent or not a string reads as empty, so an appId entry with "appId": 5 is
    // later reported as having no appId.
    auto field = [&](const char* name) -> std::string {
      auto it = item.find(name);
      return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // An unknown field is reported but does not reject the entry, so a misspelt optional field
    // such as "titel" leaves it listed without a title.
    for (auto it = item.begin(); it != item.end(); ++it) {
      const std::string& k = it.key();
      if (k != "kind" && k != "link" && k != "appId" && k != "image" && k != "title" &&
          k != "intro") {
        out.problems.push_back(where + ": unknown field \"" + k + "\"");
      }
    }
    CrossPromoEntry entry;
    std::string kind = field("kind");
    entry.link = field("link");
    entry.appId = field("appId");
    entry.image = field("image");
    entry.title = field("title");
    entry.intro = field("intro");
    if (kind == "link") {
      entry.kind = CrossPromoEntry::Kind::Link;
    } else if (kind == "appId") {
      entry.kind = CrossPromoEntry::Kind::AppId;
    } else if (kind == "group") {
      entry.kind = CrossPromoEntry::Kind::Group;
    } else {
      out.problems.push_back(where + ": kind must be \"link\", \"appId\" or \"group\"");
      continue;
    }
    // Link and Group entries both open a web address; for an AppId entry the link is not checked,
    // since the main button uses only its appId.
    bool needsLink = entry.kind != CrossPromoEntry::Kind::AppId;
    if (needsLink && !platform::IsWebAddress(entry.link)) {
      out.problems.push_back(where + ": link must be an http or https address");
      continue;
    }
    if (!needsLink && entry.appId.empty()) {
      out.problems.push_back(where + ": appId is missing");
      continue;
    }
    // Picture() appends this name to a fixed folder, so names with ".." or a leading slash are
    // refused. The empty test must stay ahead of front(), which is undefined on an empty string.
    if (entry.image.empty() || entry.image.find("..") != std::string::npos ||
        entry.image.front() == '/') {
      out.problems.push_back(where + ": image must be a file name under UI/Art/AdsImage/");
      continue;
    }
    out.entries.push_back(std::move(entry));
  }
  return out;
}

CrossPromoConfig LoadCrossPromoConfig() {
  auto text = platform::ReadAssetText("config/cross_promo.json");
  if (!text) {
    CrossPromoConfig none;
    none.problems.push_back("config/cross_promo.json is missing");
    return none;
  }
  return ParseCrossPromoConfig(*text);
}

platform::ui::NodeSpec AdsPanel::Layout() const {
  using namespace platform::ui;
  return Panel("AdsPanel",
               {
                   Img("Picture").Style("background-fit"),
                   Row("Buttons",
                       {
                           Btn("LeftBtn", "<"),
                           Btn("MainBtn", ""),
                           Btn("RightBtn", ">"),
                       }),
                   Btn("CloseBtn", "X"),
               })
      .Style("dialog");
}

void AdsPanel::BtnEvent() {
  // The base wires CloseBtn to Hide, which keeps the node tree; the main button ends in OnClose,
  // which releases it.
  BasePanelUI::BtnEvent();
  OnClick("Buttons/LeftBtn", [this] { OnLeftBtnPress(); });
  OnClick("Buttons/RightBtn", [this] { OnRightBtnPress(); });
  OnClick("Buttons/MainBtn", [this] { OnMainBtnPress(); });
}

void AdsPanel::Open() {
  if (entries_.empty()) {
    platform::log::Warn("cross-promotion panel has no entries; not opened");
    return;
  }
  curIndex_ = platform::AppContext::Current().random().Range(0, static_cast<int>(entries_.size()));
  // Show comes first because it builds the tree on first use: SetAsLast does nothing without one,
  // and ShowEntry looks up nodes in it.
  Show();
  SetAsLast();
  ShowEntry();
}

void AdsPanel::OnLeftBtnPress() {
  if (entries_.empty()) return;
  int n = static_cast<int>(entries_.size());
  // Adding n keeps the remainder from going negative: with three entries, stepping left from 0
  // gives (0 - 1 + 3) % 3 = 2, the last one.
  curIndex_ = (curIndex_ - 1 + n) % n;
  ShowEntry();
}

void AdsPanel::OnRightBtnPress() {
  if (entries_.empty()) return;
  curIndex_ = (curIndex_ + 1) % static_cast<int>(entries_.size());
  ShowEntry();
}

void AdsPanel::ShowEntry() {
  // Callers must make sure that entries_ is not empty, as the index is not checked here.
  const CrossPromoEntry& entry = entries_[curIndex_];
  if (auto* picture = Find("Picture")->GetComponent<platform::Image>()) {
    picture->SetSprite(entry.Picture());
  }
  SetText("Buttons/MainBtn/Text", entry.kind == CrossPromoEntry::Kind::Group
                                      ? Label("ads_join_group", "加群")
                                      : Label("ads_free_play", "免费玩"));
}

void AdsPanel::OnMainBtnPress() {
  if (!entries_.empty()) {
    const CrossPromoEntry& entry = entries_[curIndex_];
    if (entry.kind == CrossPromoEntry::Kind::AppId) {
      Util::OpenOnMarket(entry.appId);
    } else {
      platform::HostBridge().OpenUrl(entry.link);
    }
  }
  OnClose();
}
