/*
 * Gathers the page's own texts as JSON and writes them into the HTML page. PageTextKeys fixes
 * which texts are asked for, PageTextsJson reads each through a callback, and WithPageTexts puts
 * the result in the data block and copies one text into the note for browsers without scripts.
 */
#include "web/page_texts.h"

#include <nlohmann/json.hpp>

namespace web {

const std::vector<std::string>& PageTextKeys() {
  static const std::vector<std::string> keys = {
      "page_lang",      "page_window",      "page_dark_theme", "page_theme_hint",
      "page_text_size", "page_text_normal", "page_text_large", "page_text_larger",
      "page_sound_off", "page_sound_hint",  "page_connecting", "page_connection_lost",
      "page_ended",     "page_copied",      "page_empty_cell", "page_needs_js",
  };
  return keys;
}

std::string PageTextsJson(const std::function<std::string(const std::string& key)>& text) {
  nlohmann::json texts = nlohmann::json::object();
  std::string lang;
  for (const auto& key : PageTextKeys()) {
    std::string value = text(key);
    if (value.empty()) continue;
    // The language tag goes beside the texts, not among them. Its member is written even when
    // there is no tag, as an empty string.
    if (key == "page_lang") {
      lang = value;
    } else {
      texts[key] = value;
    }
  }
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
  return nlohmann::json{{"lang", lang}, {"texts", texts}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WithPageTexts(std::string page, const std::string& textsJson) {
  static const std::string kOpen = "<script type=\"application/json\" id=\"page-texts\">";
  static const std::string kBlock = kOpen + "{}</script>";
  // The block must match character for character, so even a space between the braces leaves the
  // page unchanged, note included.
  size_t at = page.find(kBlock);
  if (at == std::string::npos) return page;
  // Inside a script element only "</" (and "<!--") can end or bend it: write every "<" as an
  // escape, which the JSON reader turns back into "<".
  std::string safe;
  safe.reserve(textsJson.size());
  for (char c : textsJson) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  // Replaces just the two braces, keeping the tags around them.
  page.replace(at + kOpen.size(), 2, safe);

  // The note for a browser without scripts, which no script can write.
  static const std::string kNoScript = "<noscript><p>";
  size_t note = page.find(kNoScript);
  // A missing opening carries npos over to noteEnd, so one test below covers both ends. The search
  // follows the first replacement because that shifts the offsets.
  size_t noteEnd = note == std::string::npos ? note : page.find("</p></noscript>", note);
  nlohmann::json texts = nlohmann::json::parse(textsJson, nullptr, false);
  if (noteEnd != std::string::npos && texts.is_object() && texts.contains("texts") &&
      texts["texts"].is_object() && texts["texts"].contains("page_needs_js") &&
      texts["texts"]["page_needs_js"].is_string()) {
    std::string html;
    // This text lands in HTML rather than in JSON, so it needs entities instead of the escape used
    // above.
    for (char c : texts["texts"]["page_needs_js"].get<std::string>()) {
      switch (c) {
        case '<':
          html += "&lt;";
          break;
        case '>':
          html += "&gt;";
          break;
        case '&':
          html += "&amp;";
          break;
        case '"':
          html += "&quot;";
          break;
        default:
          html += c;
      }
    }
    size_t from = note + kNoScript.size();
    page.replace(from, noteEnd - from, html);
  }
  return page;
}

}  // namespace web
