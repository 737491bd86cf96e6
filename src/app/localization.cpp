#include "app/localization.h"

#include <charconv>

std::string Localization::GetString(const std::string& key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string() : it->second;
}

std::string Localization::GetFormatString(const std::string& key,
                                          const std::vector<std::string>& args) const {
  auto it = texts_.find(key);
  return FormatText(it == texts_.end() ? key : it->second, args);
}

std::string Localization::FormatText(const std::string& format,
                                     const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = format.find('}', i);
      int index = -1;
      if (close != std::string::npos) {
        auto [p, ec] = std::from_chars(format.data() + i + 1, format.data() + close, index);
        if (ec != std::errc() || p != format.data() + close) index = -1;
      }
      if (index >= 0 && static_cast<size_t>(index) < args.size()) {
        out += args[index];
        i = close;
      } else {
        out += c;  // not a placeholder we can fill: keep it as written
      }
    } else {
      out += c;
    }
  }
  return out;
}
