// Redeeming gift codes: the local checks, the signed form, the player id by channel, the answer
// records, and whole requests against a local HTTPS service (success, refusal, a slow service,
// empty and malformed answers, an untrusted certificate).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/localization.h"
#include "app/main_app.h"
#include "app/ui_manager.h"
#include "data/global_function.h"
#include "platform/clock.h"
#include "platform/frame_loop.h"
#include "services/gift_code_manager.h"
#include "services/gift_code_ui.h"
#include "support/https_test_server.h"
#include "support/test_context.h"

namespace {

TEST(GiftCodeSign, IsTheSha1OfTimestampNonceAndClientIdInLowerCaseHex) {
  // sha1("1700000000" "s4e5n" "seasons-desktop")
  EXPECT_EQ(GiftCodeManager::Sign(1700000000, "s4e5n", "seasons-desktop"),
            "4f97168f8ee441755fc0dc3555f0b23a78a879a4");
  // Moving the time on by one second must give another digest. A SHA-1 is 20 bytes and so 40 hex
  // digits, and the last check fails on any upper case digit.
  std::string next = GiftCodeManager::Sign(1700000001, "s4e5n", "seasons-desktop");
  EXPECT_EQ(next.size(), 40u);
  EXPECT_NE(next, GiftCodeManager::Sign(1700000000, "s4e5n", "seasons-desktop"));
  EXPECT_EQ(next.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// Trim runs first and IsAcceptable judges its result, so outer white space never counts towards
// the length. The length is measured in characters, not in bytes of UTF-8.
TEST(GiftCodeInput, IsTrimmedAndMustHoldTenToFifteenCharacters) {
  struct Case {
    std::string input;
    std::string trimmed;
    bool acceptable;
  };
  // The limits are tested from both sides: 9 and 16 are refused, 10 and 15 pass. The ideographic
  // space is written as separate literals because a hex escape takes in every hex digit after it,
  // and ABCDE12345 consists of nothing else. The Chinese code would fail at 30 if bytes were
  // counted, and the last one has 11 characters with its spaces but only 8 without them.
  const Case cases[] = {
      {"  ABCDE12345 \t", "ABCDE12345", true},
      {"ABCDE1234", "ABCDE1234", false},                // nine
      {"ABCDEFGHIJ12345", "ABCDEFGHIJ12345", true},     // fifteen
      {"ABCDEFGHIJ123456", "ABCDEFGHIJ123456", false},  // sixteen
      {"   ", "", false},
      {"\xE3\x80\x80"
       "ABCDE12345"
       "\xE3\x80\x80",
       "ABCDE12345", true},                                    // ideographic spaces
      {"春夏秋冬春夏秋冬春夏", "春夏秋冬春夏秋冬春夏", true},  // ten characters, thirty bytes
      {"AB CD EF GH", "AB CD EF GH", true},                    // inner spaces count
  };
  for (const Case& c : cases) {
    std::string trimmed = GiftCodeUI::Trim(c.input);
    EXPECT_EQ(trimmed, c.trimmed) << c.input;
    EXPECT_EQ(GiftCodeUI::IsAcceptable(trimmed), c.acceptable) << c.input;
  }
}

TEST(GiftCodeAnswers, AreReadFieldByFieldAndKeepDefaultsForWhatIsMissing) {
  auto ok = ParseGCResponse(
      R"({"activity_id":"a1","timestamp":1700000000,"content":{"name":"Wood","number":5},)"
      R"("content_obj":[{"name":"Wood","number":5},{"name":"Rope","number":"x"},7],"success":true})");
  // Stops the test here, since the lines below dereference the result.
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->activity_id, "a1");
  EXPECT_EQ(ok->content.name, "Wood");
  ASSERT_EQ(ok->content_obj.size(), 2u);  // the bare 7 is no entry
  EXPECT_EQ(ok->content_obj[1].name, "Rope");
  EXPECT_EQ(ok->content_obj[1].number, 0);  // a number of the wrong type reads as none
  EXPECT_TRUE(ok->success);
  EXPECT_FALSE(ParseGCResponse("{not json"));
  // This is valid JSON with an array at the top. It must be refused as a whole, not read as an
  // answer in which every field is missing.
  EXPECT_FALSE(ParseGCResponse("[1,2]"));
  auto refused =
      ParseGCError(R"({"error":"used","message":"Code already used","info":{"hint":"h"}})");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, "Code already used");
  EXPECT_EQ(refused->info.hint, "h");
}

TEST(GiftCodeConfigHost, RefusesAnythingButAHostAndPort) {
  for (const char* good : {"codes.example.com", "127.0.0.1:8443", "[::1]:443"}) {
    EXPECT_TRUE(GiftCodeConfig::IsValidHost(good)) << good;
  }
  // Each of these holds something besides a host and port: a path with a query, a space, user
  // information, a fragment or a scheme. The empty string names no host.
  for (const char* bad : {"", "evil.com/x?", "a b", "user@host", "host#frag", "http://x"}) {
    EXPECT_FALSE(GiftCodeConfig::IsValidHost(bad)) << bad;
  }
}

// Fixture for whole requests. SetUp pins the time, the player id and the texts, StartService adds
// a service and fills config_ to reach it, and Redeem sends a code and waits. Tests that need no
// service leave StartService out.
class GiftCodeTest : public ContextTest {
 protected:
  void SetUp() override {
    // Each reason gets its own short word, so a test can tell from the tip which failure was
    // reported.
    Localization::Instance().SetTexts({{"gift_code_failed", "FAILED"},
                                       {"gift_code_timeout", "TIMEOUT"},
                                       {"gift_code_unavailable", "UNAVAILABLE"},
                                       {"gift_code_loading", "LOADING"},
                                       {"gift_code_wrong", "WRONG"}});
    // With the clock fixed, the timestamp in the form and therefore the signature are known in
    // advance.
    context_.SetClock(
        std::make_unique<platform::FixedClock>(1700000000, platform::LocalDateTime{}));
    Main::Instance().utid = "1700000000123";
    UIManager::Instance();
    GlobalFunction::Instance().SetTipHandler(
        [this](const std::string& text, float) { tips_.push_back(text); });
    // Tips the manager shows go through the UI manager; record those too.
    manager().configSource = [this] { return config_; };
  }

  GiftCodeManager& manager() { return GiftCodeManager::Instance(); }

  // The service of these tests: checks the form and the signature, then answers by the code.
  void StartService() {
    service_.Post(
        GiftCodeManager::kSubmitPath, [this](const httplib::Request& req, httplib::Response& res) {
          // Stored before any check or delay, so even a refused or slow request leaves its body
          // behind. An empty received_ means that no form reached this handler.
          received_ = req.body;
          const std::string code = req.get_param_value("gift_code");
          // The signature is worked out again from the fields as they arrived, so it must fit the
          // form actually sent and not only the values the test configured.
          const std::string expected = GiftCodeManager::Sign(
              std::stoll(req.get_param_value("timestamp")), req.get_param_value("nonce_str"),
              req.get_param_value("client_id"));
          if (req.get_param_value("sign") != expected) {
            res.status = 401;
            res.set_content(R"({"error":"sign","message":"bad signature"})", "application/json");
            return;
          }
          if (code == "SUCCESS12345") {
            res.set_content(
                R"({"activity_id":"a","content_obj":[{"name":"Wood","number":5}],"success":true})",
                "application/json");
          } else if (code == "REFUSED12345") {
            res.status = 400;
            res.set_content(R"({"error":"used","message":"This code was already used"})",
                            "application/json");
          } else if (code == "SLOWCODE1234") {
            // Longer than the 0.5 s limit the failure test sets, but well within the 5 s set
            // below, so this code times out only where the limit was shortened.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("{}", "application/json");
          } else if (code == "EMPTYBODY123") {
            // The status is left at success here and in the branch below, so the client can notice
            // the failure only from the body.
            res.set_content("", "application/json");
          } else {
            res.set_content("{not json", "application/json");
          }
        });
    ASSERT_TRUE(service_.Start());
    config_.host = service_.host();
    config_.nonce = "s4e5n";
    config_.clientId = "seasons-desktop";
    // Makes the client accept the test certificate. Without it the connection fails before the
    // form is sent.
    config_.caFile = service_.caFile();
    config_.connectTimeoutSeconds = 2;
    config_.totalTimeoutSeconds = 5;
  }

  // Sends `code` and runs the frame loop until the answer was handled (or a few seconds passed).
  void Redeem(const std::string& code) {
    // Cleared for each code, because one test sends several and an earlier success must not count
    // for a later one.
    answered_ = false;
    manager().UseGiftCode(code, [this](const GCResponseData& answer) {
      answered_ = true;
      answer_ = answer;
    });
    // The loading panel marks a request in progress. If it never opens, the loop ends at once;
    // otherwise it waits at most 400 times 10 ms, about 4 s, moving the frame loop on by the same
    // 0.01 s each round. Running out of rounds is not reported here, so the tests check the panel
    // themselves.
    for (int i = 0; i < 400 && UIManager::Instance().loadingPanel().IsShow(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      loop().Advance(0.01);
    }
  }

  std::vector<std::string> ShownTips() {
    std::vector<std::string> shown;
    for (const auto& view : UIManager::Instance().tipViews()) shown.push_back(view->text());
    return shown;
  }
  bool TipShown(const std::string& text) {
    loop().Advance(1);  // let queued tips start
    for (const auto& t : ShownTips()) {
      if (t == text) return true;
    }
    return false;
  }

  HttpsTestServer service_;
  GiftCodeConfig config_;
  std::string received_;
  bool answered_ = false;
  GCResponseData answer_;
  std::vector<std::string> tips_;
};

TEST_F(GiftCodeTest, TheFormGoesOutInOrderAndASuccessReachesTheCallback) {
  StartService();
  Redeem("SUCCESS12345");
  EXPECT_TRUE(answered_);
  // Must be fatal, because the next line reads the first entry.
  ASSERT_EQ(answer_.content_obj.size(), 1u);
  EXPECT_EQ(answer_.content_obj[0].name, "Wood");
  EXPECT_FALSE(UIManager::Instance().loadingPanel().IsShow());
  const std::string sign = GiftCodeManager::Sign(1700000000, "s4e5n", "seasons-desktop");
  // The body is compared as one string, so a changed field order fails as well. The signature
  // covers only the time, the nonce and the client id, which is why it can be computed without the
  // code or the player id.
  EXPECT_EQ(received_,
            "client_id=seasons-desktop&gift_code=SUCCESS12345&character_id=1700000000123"
            "&nonce_str=s4e5n&timestamp=1700000000&sign=" +
                sign);
}

TEST_F(GiftCodeTest, EveryFailureHidesTheLoadingPanelAndSaysWhy) {
  StartService();
  struct Case {
    std::string code;
    std::string tip;
  };
  config_.totalTimeoutSeconds = 0.5;  // the slow answer comes after 1.5 s
  const Case cases[] = {
      {"REFUSED12345", "This code was already used"},  // the service's own message
      {"SLOWCODE1234", "TIMEOUT"},
      {"EMPTYBODY123", "FAILED"},
      {"MALFORMED123", "FAILED"},
  };
  // The refusal carries a readable error record and shows its message. The bodies that cannot be
  // read fall back to the general text, and the timeout has a text of its own.
  for (const Case& c : cases) {
    Redeem(c.code);
    EXPECT_FALSE(answered_) << c.code;
    EXPECT_FALSE(UIManager::Instance().loadingPanel().IsShow()) << c.code;
    EXPECT_TRUE(TipShown(c.tip)) << c.code << " should show " << c.tip;
  }
}

TEST_F(GiftCodeTest, AnUntrustedCertificateIsAFailureNotAnAnswer) {
  StartService();
  config_.caFile.clear();  // the system's authorities do not know the test certificate
  Redeem("SUCCESS12345");
  EXPECT_FALSE(answered_);
  EXPECT_TRUE(received_.empty()) << "nothing may reach a service whose certificate is not trusted";
  EXPECT_TRUE(TipShown("FAILED"));
}

TEST_F(GiftCodeTest, WithoutAServiceNothingIsSent) {
  config_ = {};
  // Has the manager take up the emptied settings before it is asked whether it is available.
  manager().Reconfigure();
  EXPECT_FALSE(manager().IsAvailable());
  Redeem("SUCCESS12345");
  EXPECT_FALSE(answered_);
  EXPECT_FALSE(UIManager::Instance().loadingPanel().IsShow());
  EXPECT_TRUE(TipShown("UNAVAILABLE"));
}

TEST_F(GiftCodeTest, ThePlayerIdFollowsTheChannel) {
  struct Case {
    EChannelType channel;
    std::string platformId;
    std::string expected;
  };
  // The platform's id is used for TapTap and HYKB, and only if it is not empty. The other rows
  // fall back to the utid from SetUp, even where a platform id such as tap-42 is at hand.
  const Case cases[] = {
      {EChannelType::GooglePlay, "tap-42", "1700000000123"},
      {EChannelType::TapTap, "tap-42", "tap-42"},
      {EChannelType::TapTap, "", "1700000000123"},
      {EChannelType::HYKB, "hykb-7", "hykb-7"},
      {EChannelType::None, "x", "1700000000123"},
  };
  for (const Case& c : cases) {
    Main::Instance().channelType = c.channel;
    std::string id = c.platformId;
    manager().platformPlayerId = [id] { return id; };
    EXPECT_EQ(manager().CharacterId(), c.expected);
  }
}

TEST_F(GiftCodeTest, TheDialogRefusesABadCodeLocallyAndEmptiesTheInput) {
  GiftCodeUI& dialog = GiftCodeUI::Instance();
  dialog.Show([](const GCResponseData&) {});
  auto* input = dialog.root()->Find("Input")->GetComponent<platform::InputField>();
  // Five characters, below the minimum of ten. No service is started in this test, so the refusal
  // has to come from the dialog's own check, and the dialog stays open for another try.
  input->SetText("SHORT");
  dialog.OkBtnPress();
  EXPECT_EQ(input->text(), "");
  EXPECT_TRUE(TipShown("WRONG"));
  EXPECT_TRUE(dialog.IsShow());
}

}  // namespace
