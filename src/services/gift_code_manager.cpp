/*
 * Sends a gift code as a signed form post and turns the answer into a callback or a short message
 * to the player. UseGiftCode stores the code and time, reloads the configuration, signs, and calls
 * Send, which adds the player id and posts the form. The answer comes back through OnAnswer, which
 * parses the body according to the status. The request's parts live in public members that
 * BuildForm reads, so they must be filled in that order before the form is built.
 */
#include "services/gift_code_manager.h"

#include <openssl/evp.h>

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/localization.h"
#include "app/main_app.h"
#include "app/ui_manager.h"
#include "platform/app_context.h"
#include "platform/assets.h"
#include "platform/host_bridge.h"
#include "platform/http_client.h"
#include "platform/log.h"

using nlohmann::json;

namespace {

// A missing field and one of another type both give an empty string, so callers cannot tell them
// apart from a field that is present but empty.
std::string StringField(const json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Goes through double so that whole and fractional JSON numbers are both accepted. For int, 3.9 is
// cut to 3, while 3000000000 is above the maximum and gives def. The range check has to come
// before the cast, because converting an out-of-range double to an integer is undefined behaviour.
template <class T>
T NumberField(const json& doc, const char* key, T def = 0) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return def;
  double v = it->get<double>();
  // A number out of range is as good as a missing one.
  if (!(v >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
        v <= static_cast<double>(std::numeric_limits<T>::max()))) {
    return def;
  }
  return static_cast<T>(v);
}

GCResponseContent ContentOf(const json& doc) {
  GCResponseContent content;
  if (!doc.is_object()) return content;
  content.name = StringField(doc, "name");
  content.number = NumberField<int>(doc, "number");
  return content;
}

std::string Text(const std::string& key) {
  return Localization::Instance().GetString(key);
}

void Tip(const std::string& text, float seconds) {
  // An empty text shows nothing, and without a UI manager the message is dropped, so callers need
  // no checks of their own.
  if (!text.empty() && UIManager::HasInstance()) UIManager::Instance().ShowFlyTip(text, seconds);
}

}  // namespace

std::optional<GCResponseData> ParseGCResponse(const std::string& body) {
  json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a failed parse gives a discarded value, which is not an object either, so
  // this one test covers broken JSON as well as arrays and plain values.
  if (!doc.is_object()) return std::nullopt;
  GCResponseData data;
  data.activity_id = StringField(doc, "activity_id");
  data.nonce_str = StringField(doc, "nonce_str");
  data.timestamp = NumberField<int64_t>(doc, "timestamp");
  if (auto it = doc.find("content"); it != doc.end()) data.content = ContentOf(*it);
  if (auto it = doc.find("content_obj"); it != doc.end() && it->is_array()) {
    for (const json& entry : *it) {
      // Entries that are not objects are left out, so content_obj can be shorter than the array in
      // the answer and its indexes may not match.
      if (entry.is_object()) data.content_obj.push_back(ContentOf(entry));
    }
  }
  data.sign = StringField(doc, "sign");
  data.c_sign = StringField(doc, "c_sign");
  data.error = NumberField<int>(doc, "error");
  if (auto it = doc.find("success"); it != doc.end() && it->is_boolean())
    data.success = it->get<bool>();
  return data;
}

std::optional<GCErrorData> ParseGCError(const std::string& body) {
  json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  GCErrorData data;
  data.error = StringField(doc, "error");
  if (data.error.empty()) {
    // The error may also come as a number; it is then kept as its JSON text, so 40001 becomes
    // "40001".
    if (auto it = doc.find("error"); it != doc.end() && it->is_number()) data.error = it->dump();
  }
  data.message = StringField(doc, "message");
  if (auto it = doc.find("info"); it != doc.end() && it->is_object()) {
    data.info.dev_message = StringField(*it, "dev_message");
    data.info.hint = StringField(*it, "hint");
  }
  return data;
}

bool GiftCodeConfig::IsValidHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    // Works as a list of permitted characters: colons and brackets admit a port and IPv6 literals
    // such as "[::1]:8443", while a slash, "@", "?" or a space makes the whole host invalid.
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return false;
  }
  return true;
}

GiftCodeConfig GiftCodeConfig::Load() {
  GiftCodeConfig config;
  if (auto text = platform::ReadAssetText("config/gift_code.json")) {
    json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_object()) {
      config.host = StringField(doc, "host");
      config.nonce = StringField(doc, "nonce");
      config.clientId = StringField(doc, "clientId");
      config.connectTimeoutSeconds = NumberField<double>(doc, "connectTimeoutSeconds", 10);
      config.totalTimeoutSeconds = NumberField<double>(doc, "totalTimeoutSeconds", 20);
    } else {
      platform::log::Warn("config/gift_code.json is not a JSON object; gift codes are off");
    }
  }
  if (auto* context = platform::AppContext::TryCurrent()) {
    auto& settings = context->settings();
    // Only a non-empty setting overrides the file, so an empty one cannot be used to switch the
    // service off.
    if (std::string host = settings.GetString("giftCodeHost", ""); !host.empty())
      config.host = host;
    if (std::string ca = settings.GetString("giftCodeCaFile", ""); !ca.empty()) config.caFile = ca;
  }
  // Checked after the override, so a host from either source passes the same test before it is put
  // into a URL. Clearing it is what turns the service off, because Reconfigure then leaves giftUrl
  // empty.
  if (!config.host.empty() && !IsValidHost(config.host)) {
    platform::log::Warn("gift-code host \"{}\" is not a host name; gift codes are off",
                        config.host);
    config.host.clear();
  }
  // A time-out of zero would mean "wait for ever" to the HTTP library.
  if (!(config.connectTimeoutSeconds > 0)) config.connectTimeoutSeconds = 10;
  // Written as a negated comparison so that negative values fall back too, not just zero.
  if (!(config.totalTimeoutSeconds > 0)) config.totalTimeoutSeconds = 20;
  return config;
}

// configSource has to be set before the body runs, because Reconfigure calls it.
GiftCodeManager::GiftCodeManager() : configSource(&GiftCodeConfig::Load) {
  Reconfigure();
}

GiftCodeManager::~GiftCodeManager() = default;

void GiftCodeManager::Reconfigure() {
  // An emptied configSource gives a default configuration without a host, which makes IsAvailable
  // false.
  config_ = configSource ? configSource() : GiftCodeConfig{};
  giftUrl = config_.host.empty() ? std::string() : "https://" + config_.host + kSubmitPath;
  nonceStr = config_.nonce;
  clientId = config_.clientId;
}

std::string GiftCodeManager::Sign(int64_t timestamp, const std::string& nonce,
                                  const std::string& clientId) {
  // The three parts are joined without separators, so 1700000000, "ab" and "c" are hashed as
  // "1700000000abc". Changing their order or the number format changes the signature.
  const std::string text = std::to_string(timestamp) + nonce + clientId;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
  static const char* const kHex = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first: 0x3f becomes "3" and then "f". The 20 bytes of a SHA-1 digest
    // give 40 digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

std::string GiftCodeManager::CharacterId() const {
  const std::string utid = Main::HasInstance() ? Main::Instance().utid : std::string();
  const EChannelType channel =
      Main::HasInstance() ? Main::Instance().channelType : EChannelType::None;
  if (channel == EChannelType::TapTap || channel == EChannelType::HYKB) {
    std::string id = platformPlayerId ? platformPlayerId() : std::string();
    if (!id.empty()) return id;
  }
  return utid;
}

std::vector<std::pair<std::string, std::string>> GiftCodeManager::BuildForm() const {
  // Reads the members as they stand, so timestamp, nonceStr and clientId must still be the values
  // that went into sign.
  return {{"client_id", clientId},
          {"gift_code", giftCode},
          {"character_id", characterId},
          {"nonce_str", nonceStr},
          {"timestamp", std::to_string(timestamp)},
          {"sign", sign}};
}

void GiftCodeManager::UseGiftCode(const std::string& code,
                                  std::function<void(const GCResponseData&)> callback) {
  giftCode = code;
  timestamp = platform::AppContext::Current().clock().UtcSeconds();
  // Must come before Sign, since it replaces nonceStr and clientId; signing first could pair a
  // signature of the old values with a form carrying the new ones.
  Reconfigure();
  sign = Sign(timestamp, nonceStr, clientId);
  giftCodeCallback = std::move(callback);
  Send();
}

void GiftCodeManager::Send() {
  // Returns before the loading panel is shown, because no answer would arrive to hide it again.
  if (!IsAvailable()) {
    Tip(Text("gift_code_unavailable"), 2);
    return;
  }
  if (UIManager::HasInstance())
    UIManager::Instance().loadingPanel().Show(Text("gift_code_loading"));
  // Looked up for each request rather than cached, so a change of channel or player id is picked
  // up.
  characterId = CharacterId();
  platform::HttpRequest request;
  request.url = giftUrl;
  request.form = BuildForm();
  request.connectTimeoutSeconds = config_.connectTimeoutSeconds;
  request.totalTimeoutSeconds = config_.totalTimeoutSeconds;
  request.caFile = config_.caFile;
  // The answer may come after the game was reset for a test or a new context: it then goes
  // to whichever manager is current, and is dropped when there is none.
  platform::HttpClient().PostForm(std::move(request), [](const platform::HttpResponse& response) {
    if (!GiftCodeManager::HasInstance()) return;
    GiftCodeManager::Instance().OnAnswer(response.status, response.body, response.error,
                                         response.timedOut);
  });
}

void GiftCodeManager::OnAnswer(long status, const std::string& body,
                               const std::string& transportError, bool timedOut) {
  // Hidden before the outcome is examined, so the early returns below cannot leave the panel up.
  if (UIManager::HasInstance()) UIManager::Instance().loadingPanel().Hide();
  // The code, the player id and the signature are left out of the log: only the outcome.
  if (!transportError.empty()) {
    platform::log::Warn("gift code: no answer ({})", transportError);
    Tip(Text(timedOut ? "gift_code_timeout" : "gift_code_failed"), 2);
    return;
  }
  platform::log::Info("gift code: status {} body {}", status, body);
  // A 200 whose body parses goes to the callback whatever its success and error fields hold, so
  // the callback has to look at them itself.
  if (status == 200) {
    std::optional<GCResponseData> answer = ParseGCResponse(body);
    if (!answer) {
      Tip(Text("gift_code_failed"), 2);
      return;
    }
    if (giftCodeCallback) giftCodeCallback(*answer);
    return;
  }
  std::optional<GCErrorData> refusal = ParseGCError(body);
  if (!refusal || refusal->message.empty()) {
    Tip(Text("gift_code_failed"), 2);
    return;
  }
  // The service's own message is shown as received, without a lookup in the localized texts.
  Tip(refusal->message, 2);
}
