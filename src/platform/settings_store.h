#pragma once
// The platform's persistent preferences: strings, integers and floats under text keys.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace platform {

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes pending changes to lasting storage; returns false (and logs) when that failed.
  virtual bool Save() = 0;
};

// Values in memory; the base of the file store and the store tests use.
class MemorySettingsStore : public ISettingsStore {
 public:
  using Value = std::variant<std::string, int, float>;

  std::string GetString(const std::string& key, const std::string& def = "") const override;
  int GetInt(const std::string& key, int def = 0) const override;
  float GetFloat(const std::string& key, float def = 0.0f) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  bool Save() override { return true; }

 protected:
  std::map<std::string, Value> values_;
};

// Preferences kept as one JSON file in the data directory, replaced atomically on save.
// A damaged file is reported (`loadProblem`) and the store starts from defaults.
// Saving what the file already holds writes nothing.
class FileSettingsStore : public MemorySettingsStore {
 public:
  explicit FileSettingsStore(std::filesystem::path file);
  bool Save() override;
  const std::string& loadProblem() const { return loadProblem_; }
  const std::filesystem::path& file() const { return file_; }

  // While held (the start-up, where several parts each save a value), `Save` only notes that
  // there is something to write; `Release` writes it once. Each write costs two fsyncs.
  void Hold() { held_ = true; }
  bool Release();

 private:
  std::string Text() const;
  bool Write();

  std::filesystem::path file_;
  std::string loadProblem_;
  std::string written_;  // what the file holds, as this store last read or wrote it
  bool held_ = false;
  bool pending_ = false;
};

}  // namespace platform
