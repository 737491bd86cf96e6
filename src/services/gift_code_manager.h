#pragma once
// Redeeming a gift code with the distribution platform's gift-code service.
//
// The request is a signed HTTPS form post; the answer comes back on the UI thread. The service's
// address, the nonce and the client id are configuration (assets/config/gift_code.json, the
// settings store may override the address); without a configured address nothing is sent and
// the player is told that gift codes are unavailable.
//
//   GiftCodeManager::Instance().UseGiftCode(code, [](const GCResponseData& answer) { ... });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/singleton.h"

struct GCResponseContent {
  std::string name;
  int number = 0;
};

// The service's success answer (status 200).
struct GCResponseData {
  std::string activity_id;
  std::string nonce_str;
  int64_t timestamp = 0;
  GCResponseContent content;
  std::vector<GCResponseContent> content_obj;
  std::string sign;
  std::string c_sign;
  int error = 0;
  bool success = false;
};

struct GCErrorInfo {
  std::string dev_message;
  std::string hint;
};

// The service's refusal (any other status).
struct GCErrorData {
  std::string error;
  std::string message;
  GCErrorInfo info;
};

// Reads answers field by field; a missing or mistyped field keeps its default. nullopt when the
// body is not a JSON object at all.
std::optional<GCResponseData> ParseGCResponse(const std::string& body);
std::optional<GCErrorData> ParseGCError(const std::string& body);

// Where the service lives and how long the game waits for it.
struct GiftCodeConfig {
  std::string host;  // "codes.example.com" or "127.0.0.1:8443"; empty: no service
  std::string nonce;
  std::string clientId;
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 20;
  std::string caFile;  // extra certificate authorities to trust (tests, private services)

  // Reads assets/config/gift_code.json, then the settings-store overrides "giftCodeHost" and
  // "giftCodeCaFile". A damaged file is logged and gives the defaults (no service).
  static GiftCodeConfig Load();
  // Whether `host` is a plain host name or address with an optional port (nothing that could
  // change the path or the scheme of the address).
  static bool IsValidHost(const std::string& host);
};

class GiftCodeManager : public Singleton<GiftCodeManager> {
 public:
  static constexpr const char* kSubmitPath = "/api/v1.0/cdk/game/submit-simple";

  GiftCodeManager();
  ~GiftCodeManager();

  std::string giftUrl;
  std::string nonceStr;
  std::string clientId;
  std::string giftCode;
  int64_t timestamp = 0;
  std::string sign;
  std::string characterId;
  std::function<void(const GCResponseData&)> giftCodeCallback;

  // Whether a service is configured (requests are sent only then).
  bool IsAvailable() const { return !giftUrl.empty(); }

  // Starts a request for `code` (trimmed by the dialog); `callback` runs on success only.
  void UseGiftCode(const std::string& code, std::function<void(const GCResponseData&)> callback);

  // SHA-1 of timestamp (decimal) + nonce + client id, as 40 lower-case hex digits.
  static std::string Sign(int64_t timestamp, const std::string& nonce, const std::string& clientId);
  // The player id sent: the channel's own player id on TapTap and HYKB, else (and when that is
  // empty) the install id.
  std::string CharacterId() const;
  // The form of the current request, in the order the service expects.
  std::vector<std::pair<std::string, std::string>> BuildForm() const;

  // The channel platform's player id (TapTap, HYKB); empty when there is none. The desktop has
  // none; tests set it.
  std::function<std::string()> platformPlayerId;
  // Where the configuration comes from; read when the manager is made and again before each
  // request (so a changed client id is picked up). Default: GiftCodeConfig::Load.
  std::function<GiftCodeConfig()> configSource;
  void Reconfigure();
  const GiftCodeConfig& config() const { return config_; }

 private:
  void Send();
  void OnAnswer(long status, const std::string& body, const std::string& transportError,
                bool timedOut);

  GiftCodeConfig config_;
};
