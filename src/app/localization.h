#pragma once
// Texts of the current language, looked up by key.
// (Minimal form: the language files, the start-up language choice and the language switch
// arrive with the texts work.)
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/singleton.h"

class Localization : public Singleton<Localization> {
 public:
  // The text of `key`, or "" when the current language has none.
  std::string GetString(const std::string& key) const;
  // The text of `key` with {0}, {1}, ... replaced by `args` ("{{" and "}}" stand for braces);
  // when the key is missing, the key itself serves as the format.
  std::string GetFormatString(const std::string& key, const std::vector<std::string>& args) const;

  template <class... A>
  std::string Format(const std::string& key, const A&... args) const {
    return GetFormatString(key, {ToText(args)...});
  }

  // Replaces the loaded texts (tests use it to work with a few keys).
  void SetTexts(std::unordered_map<std::string, std::string> texts) { texts_ = std::move(texts); }
  void SetText(const std::string& key, const std::string& value) { texts_[key] = value; }

  static std::string FormatText(const std::string& format, const std::vector<std::string>& args);

 private:
  template <class V>
  static std::string ToText(const V& v) {
    if constexpr (std::is_convertible_v<V, std::string>) {
      return std::string(v);
    } else {
      std::ostringstream out;
      out << v;
      return out.str();
    }
  }
  std::unordered_map<std::string, std::string> texts_;
};
