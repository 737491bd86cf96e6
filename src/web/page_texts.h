#pragma once
// The page's own texts: what the browser page writes itself (its theme, text-size and sound
// switches, the connection messages) rather than reading from the scene. They come from the
// language files like every other text, under the keys below; the game hands them to the page
// in its data block (index.html) and again on the event stream whenever the language changes.
#include <functional>
#include <string>
#include <vector>

namespace web {

// The language-file keys the page asks for ("page_lang" is the page's language tag, such as
// "es" or "zh-Hant").
const std::vector<std::string>& PageTextKeys();

// {"lang": tag, "texts": {key: text}} for every page key, each read through `text`; keys without
// a text in the current language are left out (the page keeps what it shows).
std::string PageTextsJson(const std::function<std::string(const std::string& key)>& text);

// `page` (index.html) with `textsJson` written into its data block
// (<script type="application/json" id="page-texts">{}</script>); a page without the block comes
// back as it was. The JSON is escaped so that no text can end the block early. The note for a
// browser without scripts (<noscript><p>...</p></noscript>) gets "page_needs_js".
std::string WithPageTexts(std::string page, const std::string& textsJson);

}  // namespace web
