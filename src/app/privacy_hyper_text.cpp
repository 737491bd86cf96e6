#include "app/privacy_hyper_text.h"

#include <algorithm>

#include "platform/app_context.h"
#include "platform/log.h"

PrivacyHyperText::PrivacyHyperText(platform::Node& node) : node_(&node) {
  display_ = node.GetComponent<platform::Text>();
  if (!display_) display_ = node.AddComponent<platform::Text>();
  links_ = node.Find("Links");
  if (!links_) links_ = platform::ui::BuildUnder(node, platform::ui::Row("Links"));
  source_ = display_->text();
}

platform::ui::NodeSpec PrivacyHyperText::Layout(std::string name) {
  using namespace platform::ui;
  return Label(std::move(name), "").Style("hypertext").Children({Row("Links")});
}

void PrivacyHyperText::AddHyperLink(const std::string& phrase, platform::Color color,
                                    std::function<void()> onClick) {
  if (phrase.empty() || !onClick) return;
  entries_.push_back({phrase, color, std::move(onClick)});
  RebuildClickAreas();
}

void PrivacyHyperText::RemoveAllListeners() {
  entries_.clear();
  RebuildClickAreas();
}

void PrivacyHyperText::SetText(const std::string& text) {
  source_ = text;
  RebuildClickAreas();
}

void PrivacyHyperText::RebuildClickAreas() {
  attached_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t at = source_.find(entries_[i].phrase);
    if (at == std::string::npos) continue;
    size_t end = at + entries_[i].phrase.size();
    // Two phrases cannot share the same characters: the earlier entry keeps them.
    bool overlaps = std::any_of(attached_.begin(), attached_.end(), [&](const Attached& a) {
      size_t aEnd = a.at + entries_[a.entry].phrase.size();
      return at < aEnd && a.at < end;
    });
    if (!overlaps) attached_.push_back({i, at});
  }
  std::sort(attached_.begin(), attached_.end(),
            [](const Attached& a, const Attached& b) { return a.at < b.at; });

  // The display: each attached phrase in its entry's colour.
  std::string shown;
  size_t pos = 0;
  for (const auto& a : attached_) {
    const Entry& e = entries_[a.entry];
    shown.append(source_, pos, a.at - pos);
    shown += "<color=" + e.color.ToHex().substr(0, 7) + ">" + e.phrase + "</color>";
    pos = a.at + e.phrase.size();
  }
  shown.append(source_, pos, std::string::npos);
  display_->SetText(shown);

  // The click areas: one link button per attached phrase, in text order.
  // Old buttons leave the tree now and are freed at the end of the frame (one of them may be
  // the button whose click is running).
  auto old = std::make_shared<std::vector<std::unique_ptr<platform::Node>>>();
  while (links_->childCount() > 0) old->push_back(links_->GetChild(0)->Detach());
  if (!old->empty()) platform::AppContext::Current().loop().EndOfFrame([old] {});
  for (const auto& a : attached_) {
    platform::Node* link = platform::ui::BuildUnder(
        *links_, platform::ui::Btn("Link", entries_[a.entry].phrase).Style("link"));
    auto action = entries_[a.entry].onClick;
    link->GetComponent<platform::Button>()->onClick().AddListener([action] { action(); });
  }
}

std::vector<std::string> PrivacyHyperText::AttachedPhrases() const {
  std::vector<std::string> out;
  for (const auto& a : attached_) out.push_back(entries_[a.entry].phrase);
  return out;
}
