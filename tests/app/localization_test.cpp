/*
 * Checks the path of a text from language file to screen: parsing lines into entries, filling
 * placeholders, choosing and applying a language, and the controls that switch it. Localization
 * picks its language when Instance() first creates it, so settings and config have to be in place
 * before that call. Most fixtures build on ContextTest for settings, config and scene, while the
 * pure parsing and naming functions are tested without it. Setting a language swaps the text
 * table, and the switch controls additionally store the choice.
 */
#include "app/localization.h"

#include <gtest/gtest.h>

#include <map>

#include "app/change_language_panel.h"
#include "app/event_manager.h"
#include "app/language_btn.h"
#include "support/test_context.h"
#include "support/ui_probe.h"

namespace {

using L = SystemLanguage;

// Small in-memory language files so the tests do not depend on the shipped texts.
std::vector<Localization::LanguageFile> FakeFiles() {
  // The first field is the file name, not the language name: Traditional Chinese is looked up as
  // "ChineseT". Japanese is left out on purpose, since a test below needs a language without a
  // file.
  return {
      {"Chinese", "hello = 你好\nname = 中文"},
      {"ChineseT", "hello = 妳好\nname = 繁體"},
      {"English", "hello = Hello\nname = English"},
      {"Spanish", "hello = Hola\nname = Español"},
  };
}

// ---------------------------------------------------------------------------------------------
// Reading language files

TEST(ParseLanguageFileTest, TrimsKeyAndTurnsBackslashNIntoLineBreak) {
  // In the C++ literal `\\n` is a backslash followed by the letter n, as a translator types it;
  // the real `\r\n` at the end is a Windows line ending and must not end up in the value.
  auto parsed = ParseLanguageFile("tip_bag_full = Your bag\\nis full.\r\n");
  ASSERT_EQ(parsed.entries.count("tip_bag_full"), 1u);
  EXPECT_EQ(parsed.entries["tip_bag_full"], "Your bag\nis full.");
  EXPECT_TRUE(parsed.problems.empty());
}

TEST(ParseLanguageFileTest, SplitsAtTheFirstEqualsSign) {
  // Later equals signs belong to the value, so texts may contain them without escaping.
  auto parsed = ParseLanguageFile("formula = a=b = c");
  EXPECT_EQ(parsed.entries["formula"], "a=b = c");
}

TEST(ParseLanguageFileTest, LinesWithoutEqualsAddNothing) {
  auto parsed = ParseLanguageFile("# Common buttons\n\nback = Back\njust some words\n");
  // `keys` lists the accepted keys, while `problems` collects what was skipped or looks doubtful.
  EXPECT_EQ(parsed.keys, std::vector<std::string>{"back"});
  // The comment and the blank line are fine; the stray words are worth a message.
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 4);
}

TEST(ParseLanguageFileTest, RepeatedKeyKeepsTheFirstValueAndIsReported) {
  auto parsed = ParseLanguageFile("back = Back\nok = OK\nback = Return\n");
  EXPECT_EQ(parsed.entries["back"], "Back");
  // `keys` follows the order of the file and holds a repeated key once, at its first place.
  EXPECT_EQ(parsed.keys, (std::vector<std::string>{"back", "ok"}));
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0].line, 3);
  EXPECT_NE(parsed.problems[0].message.find("back"), std::string::npos);
}

TEST(ParseLanguageFileTest, BadLinesAreReportedAndTheRestIsKept) {
  // Three kinds of trouble in a row: an empty key, which is dropped; a comment that contains an
  // equals sign, which is kept as an entry; and bytes that are not valid UTF-8, which are kept
  // unchanged. Each gives a problem, and the good fourth line still gets through.
  auto parsed =
      ParseLanguageFile("= orphan value\n# note = with equals\nbad = \xff\xfe\nok = fine");
  EXPECT_EQ(parsed.entries.count(""), 0u);
  EXPECT_EQ(parsed.entries["ok"], "fine");
  EXPECT_EQ(parsed.entries["bad"], "\xff\xfe");   // kept as it stands
  EXPECT_EQ(parsed.entries.count("# note"), 1u);  // the format reads it as an entry
  std::vector<int> lines;
  for (auto& p : parsed.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
}

TEST(ParseLanguageFileTest, EmptyValueAndByteOrderMark) {
  // The byte order mark has to be removed, or the first key would carry three extra bytes and
  // never match "first". The literal is split because the `f` of "first" is a hex digit and would
  // otherwise be read as part of the `\xBF` escape.
  auto parsed = ParseLanguageFile(
      "\xEF\xBB\xBF"
      "first = 1\nempty =   \n");
  EXPECT_EQ(parsed.entries["first"], "1");
  EXPECT_EQ(parsed.entries["empty"], "");
}

TEST(ParseLanguageFileTest, TrimsWideSpacesToo) {
  // The key and value are surrounded by UTF-8 encoded ideographic spaces (U+3000), with a no-break
  // space (U+00A0) at the end; trimming single ASCII characters would leave them in place.
  auto parsed = ParseLanguageFile("title\xE3\x80\x80=\xE3\x80\x80秋天\xC2\xA0");
  EXPECT_EQ(parsed.entries["title"], "秋天");
}

TEST(LanguagePlaceholdersTest, FindsNumbersAndRejectsStrayBraces) {
  // The numbers come back sorted and without repeats: 1, 0, 1 in the text gives {0, 1}.
  EXPECT_EQ(LanguagePlaceholders("{1} of {0}, {1}"), (std::vector<int>{0, 1}));
  // Doubled braces are literal text and contribute no number.
  EXPECT_EQ(LanguagePlaceholders("{{literal}} {0}"), (std::vector<int>{0}));
  // Malformed braces give no value at all, which a caller can tell apart from an empty list for a
  // text without placeholders.
  EXPECT_FALSE(LanguagePlaceholders("{name}").has_value());
  EXPECT_FALSE(LanguagePlaceholders("half }").has_value());
  EXPECT_FALSE(LanguagePlaceholders("open {0").has_value());
}

// ---------------------------------------------------------------------------------------------
// Lookups and formats

class LocalizationTest : public ContextTest {
 protected:
  LocalizationTest() {
    // A stored choice the game does not offer: nothing is applied at creation.
    context_.settings().SetString("systemLanguage", "Klingon");
  }
  // The first call creates the instance and with it runs the start-up choice, so the constructor
  // above must store its setting before anything calls this.
  Localization& loc() { return Localization::Instance(); }
};

TEST_F(LocalizationTest, MissingKeyIsEmptyTextButItsOwnFormat) {
  loc().SetTexts({{"present", "Here {0}"}});
  EXPECT_EQ(loc().GetString("absent"), "");
  // A missing key is itself used as the format. "quest_name" has no placeholder, so the argument
  // goes unused, whereas "absent {0}" on the next line becomes "absent x".
  EXPECT_EQ(loc().GetFormatString("quest_name", {"x"}), "quest_name");
  EXPECT_EQ(loc().GetFormatString("absent {0}", {"x"}), "absent x");
  EXPECT_EQ(loc().Format("present", 3), "Here 3");
}

TEST_F(LocalizationTest, FormatsPositionalPlaceholders) {
  struct Case {
    std::string format;
    std::vector<std::string> args;
    std::string expected;
  };
  // Doubled braces are resolved from left to right: "{{{0}}}" reads as a literal brace, the
  // placeholder, and a literal brace, giving "{x}". An index beyond the arguments, a name in
  // braces or an unclosed brace stays in the output as written, so a faulty translation still
  // shows something.
  const Case cases[] = {
      {"{0} and {1}", {"a", "b"}, "a and b"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"}}{{", {}, "}{"},
      {"{{{0}}}", {"x"}, "{x}"},
      {"{2} missing", {"a"}, "{2} missing"},
      {"{zero}", {"a"}, "{zero}"},
      {"open {0", {"a"}, "open {0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Localization::FormatText(c.format, c.args), c.expected) << c.format;
  }
}

TEST_F(LocalizationTest, NumbersAreWrittenAsText) {
  loc().SetText("stats", "{0} hp, {1} speed");
  // The floating-point argument is written in its short form, "1.5", without padding zeros.
  EXPECT_EQ(loc().Format("stats", 12, 1.5), "12 hp, 1.5 speed");
}

// ---------------------------------------------------------------------------------------------
// Applying languages

TEST_F(LocalizationTest, NothingIsAppliedForAStoredNameTheGameDoesNotOffer) {
  // This first loc() call creates the instance, which finds "Klingon" in the settings and leaves
  // the language unset.
  EXPECT_EQ(loc().curLanguage(), L::Unknown);
  EXPECT_EQ(loc().TextCount(), 0u);
}

TEST_F(LocalizationTest, SetLanguageLoadsTheFileOfThatLanguage) {
  loc().SetLanguageFiles(FakeFiles());
  loc().SetLanguage(L::ChineseTraditional);
  EXPECT_EQ(loc().GetString("hello"), "妳好");
  loc().SetLanguage(L::Spanish);
  EXPECT_EQ(loc().GetString("hello"), "Hola");
  EXPECT_EQ(loc().curLanguage(), L::Spanish);
}

TEST_F(LocalizationTest, ApplyingTheCurrentLanguageAgainDoesNotReload) {
  loc().SetLanguageFiles(FakeFiles());
  loc().SetLanguage(L::English);
  loc().SetText("extra", "kept");
  // A reload would replace the table and lose "extra", the text that exists only in memory.
  loc().SetLanguage(L::English);
  EXPECT_EQ(loc().GetString("extra"), "kept");
}

TEST_F(LocalizationTest, LanguageWithoutFileLeavesTheTableEmpty) {
  loc().SetLanguageFiles(FakeFiles());
  loc().SetLanguage(L::English);
  loc().SetLanguage(L::Japanese);
  EXPECT_EQ(loc().curLanguage(), L::Japanese);
  // The language changes even though it has no file, and the English texts are cleared instead of
  // lingering under the new language.
  EXPECT_EQ(loc().TextCount(), 0u);
  // A file list without the language's file: also empty.
  loc().SetLanguageFiles({{"English", "hello = Hello"}});
  // Chinese differs from the current Japanese, so this call is not skipped as a repeat and really
  // looks through the new list.
  loc().SetLanguage(L::Chinese);
  EXPECT_EQ(loc().TextCount(), 0u);
}

TEST_F(LocalizationTest, LanguageV2LoadsNoFile) {
  loc().SetLanguageFiles(FakeFiles());
  loc().SetLanguageV2(true);
  loc().SetLanguage(L::English);
  // The language is recorded as current, yet the table stays empty although an English file is
  // available.
  EXPECT_EQ(loc().curLanguage(), L::English);
  EXPECT_EQ(loc().TextCount(), 0u);
}

TEST_F(LocalizationTest, ShippedLanguageFilesLoad) {
  // No file list is set here, so the texts come from the shipped files.
  for (L code : {L::Chinese, L::ChineseTraditional, L::English, L::Spanish}) {
    loc().SetLanguage(code);
    EXPECT_GT(loc().TextCount(), 0u) << Localization::LanguageName(code);
    EXPECT_FALSE(loc().GetString("btn_ok").empty()) << Localization::LanguageName(code);
  }
}

TEST_F(LocalizationTest, UpdateSystemLanguageStoresTheNameOnly) {
  loc().SetLanguageFiles(FakeFiles());
  loc().UpdateSystemLanguage(L::ChineseTraditional);
  EXPECT_EQ(context_.settings().GetString("systemLanguage"), "ChineseTraditional");
  // Only the setting changes; the running game keeps its language until SetLanguage is called.
  EXPECT_EQ(loc().curLanguage(), L::Unknown);
}

TEST(LocalizationNamesTest, DisplayNamesAndFamilies) {
  EXPECT_EQ(Localization::GetLanguageShowName(L::Chinese), "简体中文");
  EXPECT_EQ(Localization::GetLanguageShowName(L::ChineseTraditional), "繁體中文");
  // Spanish and French have no display name of their own and share the dotted text, so a shown
  // name can't serve as an identifier.
  EXPECT_EQ(Localization::GetLanguageShowName(L::Spanish), "......");
  EXPECT_EQ(Localization::GetLanguageShowName(L::French), "......");
  EXPECT_EQ(Localization::GetLanguageShowName(L::Korean), "한국어");
  EXPECT_EQ(Localization::LanguageFileName(L::ChineseTraditional), "ChineseT");
  // Chinese and ChineseSimplified are separate values, and the second has no file name although
  // both count as Chinese family.
  EXPECT_EQ(Localization::LanguageFileName(L::ChineseSimplified), "");
  EXPECT_TRUE(Localization::IsChineseFamily(L::ChineseSimplified));
  EXPECT_TRUE(Localization::IsChineseFamily(L::ChineseTraditional));
  EXPECT_FALSE(Localization::IsChineseFamily(L::Japanese));
  EXPECT_EQ(Localization::LanguageFromName("ChineseTraditional"), L::ChineseTraditional);
  // Names are matched with their exact case, and an unknown one gives no value rather than
  // Unknown.
  EXPECT_EQ(Localization::LanguageFromName("chinesetraditional"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Start-up choice

struct StartCase {
  std::string stored;  // "" = first run
  std::string device;  // the language the command line gives
  std::string expectStored;
  // Unknown here means that start-up applied no language.
  L expectApplied;
};

class StartChoiceTest : public ContextTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartChoiceTest, ChoosesFromSettingsOrDevice) {
  const auto& c = GetParam();
  // An empty `stored` leaves the key absent instead of writing an empty name. Both inputs have to
  // be set before Instance() below, because the choice is made while the object is created.
  if (!c.stored.empty()) context_.settings().SetString("systemLanguage", c.stored);
  context_.config()["language"] = c.device;
  auto& loc = Localization::Instance();
  EXPECT_EQ(context_.settings().GetString("systemLanguage"), c.expectStored);
  EXPECT_EQ(loc.curLanguage(), c.expectApplied);
}

// On a first run a device language outside the four falls back to English, as with "fr_FR", and
// ChineseSimplified is stored as plain Chinese. The device can also be given as a number, here
// "41". "ChineseT" is refused in the last case because it is a file name, not a language name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartChoiceTest,
    ::testing::Values(
        // First runs: the device decides and the pick is stored.
        StartCase{"", "zh_CN.UTF-8", "Chinese", L::Chinese},
        StartCase{"", "zh", "Chinese", L::Chinese},
        StartCase{"", "zh_TW.UTF-8", "ChineseTraditional", L::ChineseTraditional},
        StartCase{"", "zh-Hant-HK", "ChineseTraditional", L::ChineseTraditional},
        StartCase{"", "es_MX", "Spanish", L::Spanish},
        StartCase{"", "fr_FR.UTF-8", "English", L::English},
        StartCase{"", "ChineseSimplified", "Chinese", L::Chinese},
        StartCase{"", "41", "ChineseTraditional", L::ChineseTraditional},
        // Later runs: the stored name wins over the device.
        StartCase{"Spanish", "zh_CN", "Spanish", L::Spanish},
        StartCase{"ChineseTraditional", "en_US", "ChineseTraditional", L::ChineseTraditional},
        StartCase{"English", "zh_CN", "English", L::English},
        // A stored name outside the four leaves the language unset and the store untouched.
        StartCase{"Japanese", "ja_JP", "Japanese", L::Unknown},
        StartCase{"ChineseT", "zh_TW", "ChineseT", L::Unknown}));

TEST_F(ContextTest, FirstRunOnTraditionalChineseDeviceLoadsTheChineseTFile) {
  context_.config()["language"] = "zh_TW";
  auto& loc = Localization::Instance();
  EXPECT_EQ(context_.settings().GetString("systemLanguage"), "ChineseTraditional");
  // The shipped Traditional Chinese file: its OK button text is not the English one.
  EXPECT_FALSE(loc.GetString("btn_ok").empty());
  EXPECT_NE(loc.GetString("btn_ok"), "OK");
}

TEST_F(ContextTest, MiniGameChannelAppliesNothingAtStart) {
  // Without this channel, "zh_CN" on a first run would apply Chinese and store it; with it,
  // neither happens.
  context_.config()["channel"] = "MiniGame_TapTap";
  context_.config()["language"] = "zh_CN";
  auto& loc = Localization::Instance();
  EXPECT_EQ(loc.curLanguage(), L::Unknown);
  EXPECT_FALSE(context_.settings().HasKey("systemLanguage"));
}

TEST(DeviceLanguageTest, ReadsLocaleVariablesInOrder) {
  // DeviceLanguage also looks at the context's config, so a context has to exist even while only
  // the environment is being tested.
  platform::AppContext context;  // no "language" given
  std::map<std::string, std::string> env;
  // Behaves like the C function: null for an absent variable, otherwise a pointer into the map's
  // string, valid until that entry changes. `env` is captured by reference, so later edits are
  // seen by the next call.
  auto getenv = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::Unknown);
  env["LANG"] = "es_ES.UTF-8";
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::Spanish);
  // LC_MESSAGES outranks LANG, and LC_ALL below outranks both, so each added variable changes the
  // answer without removing the earlier ones.
  env["LC_MESSAGES"] = "zh_TW.UTF-8";
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::ChineseTraditional);
  env["LC_ALL"] = "de_DE";
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::German);
  env["LC_ALL"] = "";  // empty counts as unset
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::ChineseTraditional);
  env["LANGUAGE"] = "xx:es_MX:en";  // the desktop's preference list: first known entry
  // "xx" is unknown and skipped, so "es_MX" decides, ahead of the zh_TW still set in LC_MESSAGES.
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::Spanish);
  env["LC_MESSAGES"] = "C";  // ...but not under the C locale
  env["LANG"] = "";
  // LC_ALL is empty, so LC_MESSAGES supplies the locale; as that is "C", the list in LANGUAGE is
  // ignored although it still names Spanish.
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::Unknown);
  context.config()["language"] = "Spanish";  // the command line wins
  EXPECT_EQ(Localization::DeviceLanguage(getenv), L::Spanish);
}

TEST(DeviceLanguageTest, LocaleForms) {
  EXPECT_EQ(Localization::LanguageFromLocale("C"), L::Unknown);
  EXPECT_EQ(Localization::LanguageFromLocale("POSIX"), L::Unknown);
  EXPECT_EQ(Localization::LanguageFromLocale("C.UTF-8"), L::Unknown);
  EXPECT_EQ(Localization::LanguageFromLocale("en_GB.UTF-8"), L::English);
  // The part after `@` and the region play no role here; "pt" alone decides.
  EXPECT_EQ(Localization::LanguageFromLocale("pt_BR@euro"), L::Portuguese);
  EXPECT_EQ(Localization::LanguageFromLocale("zh_SG"), L::ChineseSimplified);
  EXPECT_EQ(Localization::LanguageFromLocale("zh_HK"), L::ChineseTraditional);
  // A script subtag outranks the region: HK alone means Traditional, as on the line before the
  // last, but Hans makes it Simplified.
  EXPECT_EQ(Localization::LanguageFromLocale("zh-Hans-HK"), L::ChineseSimplified);
  EXPECT_EQ(Localization::LanguageFromLocale("xx_YY"), L::Unknown);
}

// ---------------------------------------------------------------------------------------------
// The switch controls

class LanguageControlsTest : public LocalizationTest {
 protected:
  LanguageControlsTest() {
    loc().SetLanguageFiles(FakeFiles());
    // Controls are built under this node, so the probe paths in these tests start with "Host/".
    host_ = platform::ui::BuildUnder(scene().uiRoot(), platform::ui::Panel("Host"));
  }
  platform::Node* host_;
};

TEST_F(LanguageControlsTest, SwitchStartsAtTheLastMatchAndWraps) {
  loc().SetLanguage(L::ChineseTraditional);
  auto* node = platform::ui::BuildUnder(*host_, ChangeLanguagePanel::Layout("Switch"));
  // The panel looks up the current language in this list; Traditional Chinese stands at index 2,
  // the last place, so the next press has to wrap to 0.
  ChangeLanguagePanel panel(*node, {L::Chinese, L::English, L::ChineseTraditional});
  EXPECT_EQ(panel.curLanguageIndex(), 2);
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "Host/Switch"), "繁體中文");

  int changes = 0;
  panel.languageChangeEvent().AddListener([&] { ++changes; });
  ASSERT_TRUE(probe::Press(scene().uiRoot(), "Host/Switch"));
  EXPECT_EQ(panel.curLanguageIndex(), 0);
  EXPECT_EQ(loc().curLanguage(), L::Chinese);
  EXPECT_EQ(loc().GetString("hello"), "你好");
  // One press moves the index, loads the texts, stores the name, redraws the label and fires the
  // event once.
  EXPECT_EQ(context_.settings().GetString("systemLanguage"), "Chinese");
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "Host/Switch"), "简体中文");
  EXPECT_EQ(changes, 1);
}

TEST_F(LanguageControlsTest, SwitchWithDuplicatesTakesTheLastAndAbsentStaysAtZero) {
  loc().SetLanguage(L::English);
  auto* node = platform::ui::BuildUnder(*host_, ChangeLanguagePanel::Layout("Switch"));
  ChangeLanguagePanel twice(*node, {L::English, L::Chinese, L::English, L::Spanish});
  // English stands at 0 and 2, and the later match wins.
  EXPECT_EQ(twice.curLanguageIndex(), 2);
  auto* other = platform::ui::BuildUnder(*host_, ChangeLanguagePanel::Layout("Other"));
  ChangeLanguagePanel absent(*other, {L::Chinese, L::Spanish});
  // English is not in this list, so the index stays at 0 although that entry is Chinese.
  EXPECT_EQ(absent.curLanguageIndex(), 0);
}

TEST_F(LanguageControlsTest, SwitchWithoutChangeNowOnlyMovesTheIndex) {
  loc().SetLanguage(L::English);
  auto* node = platform::ui::BuildUnder(*host_, ChangeLanguagePanel::Layout("Switch"));
  ChangeLanguagePanel panel(*node, {L::English, L::Spanish}, /*changeNow=*/false);
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "Host/Switch"), "English");
  ASSERT_TRUE(probe::Press(scene().uiRoot(), "Host/Switch"));
  // Only the index has moved to Spanish. The label follows the applied language and not the index,
  // so it still reads "English" below.
  EXPECT_EQ(panel.curLanguageIndex(), 1);
  EXPECT_EQ(loc().curLanguage(), L::English);
  EXPECT_EQ(probe::TextOf(scene().uiRoot(), "Host/Switch"), "English");
  EXPECT_FALSE(context_.settings().GetString("systemLanguage") == "Spanish");
}

TEST_F(LanguageControlsTest, LanguageButtonsMarkAndSwitch) {
  loc().SetLanguage(L::English);
  auto* en = platform::ui::BuildUnder(*host_, LanguageBtn::Layout("En"));
  auto* es = platform::ui::BuildUnder(*host_, LanguageBtn::Layout("Es"));
  auto* zh = platform::ui::BuildUnder(*host_, LanguageBtn::Layout("Zh"));
  LanguageBtn enBtn(*en, L::English);
  LanguageBtn esBtn(*es, L::Spanish);
  LanguageBtn zhBtn(*zh, L::Chinese, /*selectHide=*/false);
  // OnEnable subscribes a button to language changes and brings its mark up to date, so the checks
  // below need it first.
  for (auto* b : {&enBtn, &esBtn, &zhBtn}) b->OnEnable();

  auto& ui = scene().uiRoot();
  EXPECT_EQ(probe::TextOf(ui, "Host/Zh/Text"), "简体中文");
  // selectHide on: every button but the current language's carries the mark.
  EXPECT_FALSE(probe::IsShown(ui, "Host/En/Select"));
  EXPECT_TRUE(probe::IsShown(ui, "Host/Es/Select"));
  // selectHide off: the mark only on the current language.
  EXPECT_FALSE(probe::IsShown(ui, "Host/Zh/Select"));

  ASSERT_TRUE(probe::Press(ui, "Host/Zh"));
  EXPECT_EQ(loc().curLanguage(), L::Chinese);
  EXPECT_EQ(context_.settings().GetString("systemLanguage"), "Chinese");
  // All three marks show now for two reasons: English and Spanish are not current and have
  // selectHide on, while Chinese is current and has it off.
  EXPECT_TRUE(probe::IsShown(ui, "Host/En/Select"));
  EXPECT_TRUE(probe::IsShown(ui, "Host/Es/Select"));
  EXPECT_TRUE(probe::IsShown(ui, "Host/Zh/Select"));
}

TEST_F(LanguageControlsTest, HiddenLanguageButtonIgnoresTheEvent) {
  loc().SetLanguage(L::English);
  auto* en = platform::ui::BuildUnder(*host_, LanguageBtn::Layout("En"));
  auto* es = platform::ui::BuildUnder(*host_, LanguageBtn::Layout("Es"));
  LanguageBtn enBtn(*en, L::English);
  LanguageBtn esBtn(*es, L::Spanish);
  esBtn.OnEnable();
  enBtn.OnEnable();
  enBtn.OnDisable();  // its screen was hidden
  ASSERT_TRUE(probe::Press(scene().uiRoot(), "Host/Es"));
  EXPECT_EQ(loc().curLanguage(), L::Spanish);
  // The button was enabled while English was current, so its mark was hidden, and after OnDisable
  // the change to Spanish does not reach it.
  EXPECT_FALSE(en->Find("Select")->activeSelf());  // stale until shown again
  enBtn.OnEnable();
  EXPECT_TRUE(en->Find("Select")->activeSelf());
  // One subscription for each button: OnDisable removed the first one of `enBtn`, otherwise
  // enabling it again would make three.
  EXPECT_EQ(BrelkEvent::EventManager::Instance().SubscriberCount(GameEvents::kLanguageChange), 2u);
}

}  // namespace
