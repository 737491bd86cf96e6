/*
 * Checks the texts that the web page itself shows, as opposed to those of the game scene.
 * PageTextsJson asks a lookup callback for each key and builds JSON with a language tag and a set
 * of texts. WithPageTexts then writes that JSON into the page's data block and one text into its
 * noscript note. The tests take the lookup from the shipped language files or from small lambdas
 * that answer a single key.
 */
#include "web/page_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/localization.h"
#include "platform/assets.h"

namespace {

using nlohmann::json;

// Every language the game ships names each of the page's own texts, and tells the page its
// language tag (one tag per language).
TEST(PageTexts, EveryShippedLanguageHasEachPageText) {
  // A set drops duplicates, so comparing it with four tags at the end also shows that no two
  // languages share one.
  std::set<std::string> tags;
  for (const char* language : {"English", "Spanish", "Chinese", "ChineseT"}) {
    auto text = platform::ReadAssetText(std::string("lang/") + language + ".txt");
    ASSERT_TRUE(text) << language;
    ParsedLanguageFile file = ParseLanguageFile(*text);
    for (const auto& key : web::PageTextKeys()) {
      // An EXPECT, so that one run lists all missing keys of all languages instead of stopping at
      // the first.
      auto it = file.entries.find(key);
      EXPECT_TRUE(it != file.entries.end() && !it->second.empty()) << language << ": " << key;
    }
    json page = json::parse(web::PageTextsJson([&](const std::string& key) {
      auto it = file.entries.find(key);
      return it == file.entries.end() ? std::string() : it->second;
    }));
    // One fewer than the keys, because the language tag is handed over as "lang" and not among the
    // texts.
    EXPECT_EQ(page["texts"].size(), web::PageTextKeys().size() - 1) << language;
    tags.insert(page["lang"].get<std::string>());
  }
  EXPECT_EQ(tags, (std::set<std::string>{"en", "es", "zh-Hans", "zh-Hant"}));
}

// A language without a text for a key leaves it out: the page keeps what it shows.
TEST(PageTexts, MissingTextsAreLeftOut) {
  // An empty string from the lookup means that there is no text. Such a key is dropped from
  // "texts", while "lang" is still present but empty.
  json page = json::parse(web::PageTextsJson([](const std::string& key) {
    return key == "page_copied" ? std::string("Copied.") : std::string();
  }));
  EXPECT_EQ(page["lang"], "");
  EXPECT_EQ(page["texts"], (json{{"page_copied", "Copied."}}));
}

TEST(PageTexts, GoIntoThePagesDataBlockWithoutEndingItEarly) {
  const std::string block = "<script type=\"application/json\" id=\"page-texts\">{}</script>";
  // The body holds a second "{}", so a replacement that is not tied to the data block would be
  // noticed.
  std::string page = "<head>" + block + "</head><body>{}</body>";
  // An HTML parser ends a script element at the first closing tag, even inside a JSON string, so
  // the text must be written in another form that JSON reads back unchanged.
  std::string texts = web::PageTextsJson([](const std::string& key) {
    return key == "page_copied" ? std::string("</script><script>alert(1)</script>") : "";
  });
  std::string out = web::WithPageTexts(page, texts);
  EXPECT_EQ(out.find("</script><script>"), std::string::npos);
  const std::string open = "<script type=\"application/json\" id=\"page-texts\">";
  // Cuts the block out as a browser would, up to the first closing tag after the opening one. If
  // the text had ended the block early, the piece would not parse as JSON.
  size_t start = out.find(open) + open.size();
  size_t end = out.find("</script>", start);
  json read = json::parse(out.substr(start, end - start));
  EXPECT_EQ(read["texts"]["page_copied"], "</script><script>alert(1)</script>");
  EXPECT_NE(out.find("<body>{}</body>"), std::string::npos);  // only the block is touched
  // A page without the block comes back unchanged.
  EXPECT_EQ(web::WithPageTexts("<p>no block</p>", texts), "<p>no block</p>");
}

// The note is for browsers that run no script and so cannot read the JSON, which is why its text
// goes into the markup. There &, < and > become entities, so the tags in the text are shown and
// not applied.
TEST(PageTexts, TheNoScriptNoteIsWrittenAsText) {
  const std::string page =
      "<script type=\"application/json\" id=\"page-texts\">{}</script>"
      "<noscript><p>Seasons needs JavaScript.</p></noscript>";
  std::string texts = web::PageTextsJson([](const std::string& key) {
    return key == "page_needs_js" ? std::string("Hace falta <b>JavaScript</b> & más.") : "";
  });
  std::string out = web::WithPageTexts(page, texts);
  EXPECT_NE(
      out.find("<noscript><p>Hace falta &lt;b&gt;JavaScript&lt;/b&gt; &amp; más.</p></noscript>"),
      std::string::npos)
      << out;
  // Without that text the note stays as the page has it.
  std::string none =
      web::WithPageTexts(page, web::PageTextsJson([](const std::string&) { return ""; }));
  EXPECT_NE(none.find("<noscript><p>Seasons needs JavaScript.</p></noscript>"), std::string::npos);
}

}  // namespace
