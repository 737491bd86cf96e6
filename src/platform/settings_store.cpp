/*
 * Keeps typed preferences in a map in memory and mirrors that map to a JSON file. The file-backed
 * store fills the map once, in its constructor; after that the getters and setters touch memory
 * alone, and changes reach the disk through Save, or through Release when saves were held. Both
 * end in Write, which compares freshly built text with the text last recorded in written_ and
 * skips the write when they match.
 */
#include "platform/settings_store.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace platform {

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // A value of another kind counts as missing and is not converted: after SetInt("a", 3),
  // GetFloat("a", 0.5) gives 0.5.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

int MemorySettingsStore::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return def;
}

float MemorySettingsStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return def;
}

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}
void MemorySettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
}
void MemorySettingsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
}
bool MemorySettingsStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0;
}
void MemorySettingsStore::DeleteKey(const std::string& key) {
  values_.erase(key);
}
void MemorySettingsStore::DeleteAll() {
  values_.clear();
}

// File layout: {"key": {"s": "text"} | {"i": 3} | {"f": 0.5}, ...} so each value keeps its kind.
FileSettingsStore::FileSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // no file yet: a first start
  std::stringstream buffer;
  buffer << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    // Keep the damaged bytes beside the file: the next save replaces the original.
    std::filesystem::path keep = file_;
    keep += ".damaged";
    std::string error;
    WriteFileAtomically(keep, buffer.str(), &error);
    loadProblem_ = "The settings file " + file_.string() +
                   " is damaged; defaults are used and the old file is kept as " + keep.string();
    log::Warn("{}", loadProblem_);
    // written_ stays empty here, and Text() gives at least an empty JSON object, so the next Write
    // cannot be skipped as unchanged.
    return;
  }
  for (auto& [key, entry] : doc.items()) {
    // Entries of another shape are passed over one by one, so a bad entry does not cost the
    // others.
    if (!entry.is_object() || entry.size() != 1) continue;
    if (entry.contains("s") && entry["s"].is_string()) {
      values_[key] = entry["s"].get<std::string>();
    } else if (entry.contains("i") && entry["i"].is_number_integer()) {
      values_[key] = entry["i"].get<int>();
    } else if (entry.contains("f") && entry["f"].is_number()) {
      values_[key] = entry["f"].get<float>();
    }
  }
  // Built from the accepted values, not the raw bytes, so a difference in spacing or key order
  // alone causes no write.
  written_ = Text();
}

std::string FileSettingsStore::Text() const {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* s = std::get_if<std::string>(&value)) doc[key] = {{"s", *s}};
    if (auto* i = std::get_if<int>(&value)) doc[key] = {{"i", *i}};
    if (auto* f = std::get_if<float>(&value)) doc[key] = {{"f", *f}};
  }
  return doc.dump(1);
}

bool FileSettingsStore::Write() {
  std::string text = Text();
  if (text == written_) return true;
  std::string error;
  // On failure written_ keeps its old value, so a later Save with the same values tries again.
  if (!WriteFileAtomically(file_, text, &error)) {
    log::Error("settings not saved: {}", error);
    return false;
  }
  written_ = std::move(text);
  return true;
}

bool FileSettingsStore::Save() {
  if (held_) {
    pending_ = true;
    return true;
  }
  return Write();
}

bool FileSettingsStore::Release() {
  held_ = false;
  if (!pending_) return true;
  // Cleared even if the write then fails; the retry comes from a later Save, since another Release
  // would find nothing pending.
  pending_ = false;
  return Write();
}

}  // namespace platform
