#pragma once
// The journal of one slot: the latest tips and event results (gathering loot, trades, thefts,
// deaths ...) with the game day and hour they happened at, newest last. It holds at most
// `kMaxEntries`; older entries fall off the front.
//
// It is kept in the save as one text, "day,hour,text;" per entry, where the text is
// percent-escaped so that no entry can break the section (or the archive text around it):
//
//   Journal j;
//   j.Add(3, 14.5f, "Gathered: wood x2");
//   std::string saved = j.ToText();          // "3,14.5,Gathered: wood x2;"
//   auto back = Journal::FromText(saved);    // the same entries
#include <deque>
#include <optional>
#include <string>

struct JournalEntry {
  int day = 0;
  float hour = 0;
  std::string text;
  bool operator==(const JournalEntry&) const = default;
};

class Journal {
 public:
  static constexpr size_t kMaxEntries = 200;

  // Adds an entry; empty texts are dropped (as the fly tips drop them).
  void Add(int day, float hour, std::string text);
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // Oldest first.
  const std::deque<JournalEntry>& entries() const { return entries_; }

  std::string ToText() const;
  // The journal a saved text describes; nothing when the text is not one this game writes
  // (then `problem` says where it went wrong).
  static std::optional<Journal> FromText(const std::string& text, std::string* problem = nullptr);

  // "07:30" for 7.5.
  static std::string ClockText(float hour);
  // "wood ×2, stone ×1": item names (the id where an item has no record) with their counts, in
  // the order given; entries below one are left out.
  template <class Pairs>
  static std::string ItemsText(const Pairs& items) {
    std::string out;
    for (const auto& [id, count] : items) AppendItem(out, id, static_cast<double>(count));
    return out;
  }

 private:
  static void AppendItem(std::string& out, const std::string& id, double count);

  std::deque<JournalEntry> entries_;
};
