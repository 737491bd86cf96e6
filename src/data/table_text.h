#pragma once
// The text of one table cell as a record holds it: a view into text the tables keep for as long
// as the records live (the files as read, or the texts a language put in), so filling a record
// copies no characters. It reads like a std::string_view and turns into a std::string where one
// is taken (`std::string name = item->name;`, a `const std::string&` parameter).
//
// A TableText never owns its characters: it can be made from a literal, a view or a std::string
// that outlives it, never from a temporary std::string.
#include <fmt/core.h>

#include <string>
#include <string_view>

class TableText : public std::string_view {
 public:
  constexpr TableText() = default;
  constexpr TableText(const char* text) : std::string_view(text) {}
  constexpr TableText(const char* text, size_type size) : std::string_view(text, size) {}
  constexpr TableText(std::string_view text) : std::string_view(text) {}
  TableText(const std::string& text) : std::string_view(text) {}
  TableText(std::string&&) = delete;  // it would point into the temporary

  std::string str() const { return std::string(data(), size()); }
  operator std::string() const { return str(); }

  // Comparisons with every text type the game compares with, so none is ambiguous.
  friend constexpr bool operator==(TableText a, TableText b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend constexpr bool operator==(TableText a, std::string_view b) {
    return std::string_view(a) == b;
  }
  friend constexpr bool operator==(TableText a, const char* b) {
    return std::string_view(a) == std::string_view(b);
  }
  friend bool operator==(TableText a, const std::string& b) { return std::string_view(a) == b; }
  friend constexpr auto operator<=>(TableText a, TableText b) {
    return std::string_view(a) <=> std::string_view(b);
  }
  friend constexpr auto operator<=>(TableText a, std::string_view b) {
    return std::string_view(a) <=> b;
  }
  friend constexpr auto operator<=>(TableText a, const char* b) {
    return std::string_view(a) <=> std::string_view(b);
  }
  friend auto operator<=>(TableText a, const std::string& b) {
    return std::string_view(a) <=> std::string_view(b);
  }

  // Joining with other texts gives a std::string, as joining std::strings does.
  friend std::string operator+(TableText a, TableText b) {
    std::string s;
    s.reserve(a.size() + b.size());
    return s.append(a).append(b);
  }
  friend std::string operator+(const std::string& a, TableText b) {
    std::string s;
    s.reserve(a.size() + b.size());
    return s.append(a).append(b);
  }
  friend std::string operator+(std::string&& a, TableText b) { return std::move(a.append(b)); }
  friend std::string operator+(TableText a, const std::string& b) {
    std::string s;
    s.reserve(a.size() + b.size());
    return s.append(a).append(b);
  }
  friend std::string operator+(const char* a, TableText b) { return std::string(a).append(b); }
  friend std::string operator+(TableText a, const char* b) { return a.str().append(b); }
  friend std::string operator+(char a, TableText b) { return std::string(1, a).append(b); }
  friend std::string operator+(TableText a, char b) {
    std::string s = a.str();
    s += b;
    return s;
  }
};

template <>
struct std::hash<TableText> : std::hash<std::string_view> {};

template <>
struct fmt::formatter<TableText> : fmt::formatter<fmt::string_view> {
  template <class Context>
  auto format(const TableText& text, Context& ctx) const {
    return fmt::formatter<fmt::string_view>::format(fmt::string_view(text.data(), text.size()),
                                                    ctx);
  }
};
