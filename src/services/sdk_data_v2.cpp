/*
 * Turns the SDK configuration JSON into an SDKDataV2 and collects what is wrong with it instead of
 * failing. ParseSDKDataV2 describes the expected layout as nested tables that map a key to a
 * target; Reader walks each JSON object against its table, writes accepted values straight into
 * the result and appends a message for the others. Nested objects are handled by functions in the
 * tables that call the same Reader again. Range checks follow once all fields are read, and
 * LoadSDKDataV2 supplies the text from the assets.
 */
#include "services/sdk_data_v2.h"

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/assets.h"

namespace {

using nlohmann::json;
using Field = std::variant<std::string*, int*, bool*, double*,
                           std::function<void(const json&, const std::string&)>>;

// Checks one JSON object at a time against a table of fields. The walk goes over the keys present
// in the JSON, not over the table, so an absent field is no problem and its target keeps the value
// it had. A wrong field is reported and the walk goes on, so one pass can gather several problems.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  // Reads the fields of `object` at `where`; every other key is a problem.
  void Read(const json& object, const std::string& where,
            const std::map<std::string, Field>& fields) {
    if (!object.is_object()) {
      problems_.push_back((where.empty() ? std::string("the file") : where) + " must be an object");
      return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
      // Builds the dotted path used in messages: "appId" inside "mediation.android" becomes
      // "mediation.android.appId", while a key at the top level stands alone.
      std::string at = where.empty() ? it.key() : where + "." + it.key();
      auto field = fields.find(it.key());
      if (field == fields.end()) {
        problems_.push_back("unknown field " + at);
        continue;
      }
      const json& v = it.value();
      // The type of the pointer stored in the table picks the check, so changing a member's type
      // in SDKDataV2 also changes which JSON values are accepted for it.
      std::visit(
          [&](auto&& target) {
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string*>) {
              if (v.is_string())
                *target = v.get<std::string>();
              else
                problems_.push_back(at + " must be a text");
            } else if constexpr (std::is_same_v<T, int*>) {
              // The range is tested as 64-bit before narrowing: 3000000000 is reported instead of
              // wrapping round. 3.0 is refused too, because the JSON library stores it as a
              // floating-point number.
              if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                  v.get<int64_t>() <= INT32_MAX)
                *target = v.get<int>();
              else
                problems_.push_back(at + " must be a whole number");
            } else if constexpr (std::is_same_v<T, bool*>) {
              if (v.is_boolean())
                *target = v.get<bool>();
              else
                problems_.push_back(at + " must be true or false");
            } else if constexpr (std::is_same_v<T, double*>) {
              // Whole numbers are accepted here as well, so 5 is read as 5.0.
              if (v.is_number() && std::isfinite(v.get<double>()))
                *target = v.get<double>();
              else
                problems_.push_back(at + " must be a number");
            } else {
              // A nested object: the function gets the path so far, and its own call to Read
              // extends it and checks that the value is an object.
              target(v, at);
            }
          },
          field->second);
    }
  }

 private:
  // Refers to the caller's list, which must outlive the Reader.
  std::vector<std::string>& problems_;
};

}  // namespace

SDKDataV2 ParseSDKDataV2(const std::string& text) {
  SDKDataV2 d;
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Told apart from valid JSON of the wrong kind, which Read reports as "the file must be an
  // object".
  if (doc.is_discarded()) {
    d.problems.push_back("not valid JSON");
    return d;
  }
  Reader r(d.problems);
  // Makes a table entry bound to one set of ids, so Android and iOS share a single list of keys.
  // The returned function holds references to r and to a member of d, so it may be used only while
  // both exist, as is the case during the Read below.
  auto mediation = [&](SDKDataV2::MediationIds& ids) {
    return [&r, &ids](const json& v, const std::string& at) {
      r.Read(v, at,
             {{"appId", &ids.appId},
              {"appKey", &ids.appKey},
              {"interstitialPlacementId", &ids.interstitialPlacementId},
              {"rewardedPlacementId", &ids.rewardedPlacementId}});
    };
  };
  // Same pattern as above, for a group with different keys.
  auto second = [&](SDKDataV2::SecondNetworkIds& ids) {
    return [&r, &ids](const json& v, const std::string& at) {
      r.Read(v, at,
             {{"appId", &ids.appId},
              {"bannerId", &ids.bannerId},
              {"interstitialId", &ids.interstitialId},
              {"rewardedId", &ids.rewardedId},
              {"nativeId", &ids.nativeId}});
    };
  };
  // The empty path marks the top level. The tables hold addresses inside d, so d must stay in
  // place until this call returns. A new setting needs an entry here, otherwise its key is
  // reported as unknown.
  r.Read(doc, "",
         {
             {"titleId", &d.titleId},
             {"appName", &d.appName},
             {"appOrientation", &d.appOrientation},
             {"analytics",
              [&](const json& v, const std::string& at) {
                r.Read(v, at,
                       {{"androidAppKey", &d.analyticsAndroidAppKey},
                        {"iosAppKey", &d.analyticsIosAppKey}});
              }},
             {"hykbGameId", &d.hykbGameId},
             {"game4399GameId", &d.game4399GameId},
             {"tapTap",
              [&](const json& v, const std::string& at) {
                r.Read(v, at,
                       {{"appId", &d.tapTapAppId},
                        {"clientId", &d.tapTapClientId},
                        {"clientToken", &d.tapTapClientToken},
                        {"serverUrl", &d.tapTapServerUrl}});
              }},
             {"mediation",
              [&](const json& v, const std::string& at) {
                // Two levels down: the inner tables are built when this function runs, and a
                // platform left out of the JSON keeps its defaults without a message.
                r.Read(v, at,
                       {{"android", mediation(d.mediationAndroid)},
                        {"ios", mediation(d.mediationIos)}});
              }},
             {"secondNetwork",
              [&](const json& v, const std::string& at) {
                r.Read(v, at,
                       {{"android", second(d.secondNetworkAndroid)},
                        {"ios", second(d.secondNetworkIos)}});
              }},
             {"thirdNetwork",
              [&](const json& v, const std::string& at) {
                r.Read(v, at,
                       {{"mediaId", &d.thirdNetwork.mediaId},
                        {"mediaKey", &d.thirdNetwork.mediaKey},
                        {"rewardedSlotId", &d.thirdNetwork.rewardedSlotId},
                        {"splashSlotId", &d.thirdNetwork.splashSlotId},
                        {"interstitialSlotId", &d.thirdNetwork.interstitialSlotId}});
              }},
             {"services",
              [&](const json& v, const std::string& at) {
                // These keys are switches and can share a name with a top-level group:
                // "services.mediation" sets useMediation, while the top-level "mediation" holds
                // ids. The path in a message tells them apart.
                r.Read(v, at,
                       {{"mediation", &d.useMediation},
                        {"analytics", &d.useAnalytics},
                        {"game4399", &d.useGame4399},
                        {"secondNetwork", &d.useSecondNetwork},
                        {"secondNetworkTestMode", &d.secondNetworkTestMode},
                        {"thirdNetwork", &d.useThirdNetwork}});
              }},
             {"thanks",
              [&](const json& v, const std::string& at) {
                r.Read(v, at,
                       {{"useThanks", &d.useThanks}, {"thankShowAdCount", &d.thankShowAdCount}});
              }},
             {"houseAd",
              [&](const json& v, const std::string& at) {
                r.Read(v, at, {{"countdownSeconds", &d.houseAdCountdownSeconds}});
              }},
         });
  // Read checks the type but not the meaning, so limits are applied afterwards. The refused value
  // is replaced as well as reported, so callers that ignore problems still get a usable number: -1
  // becomes 2.
  if (d.thankShowAdCount < 0) {
    d.problems.push_back("thanks.thankShowAdCount must not be negative");
    d.thankShowAdCount = 2;
  }
  // Both ends are allowed: 0 and 600 stay as they are, while 601 is reported and becomes 5.
  if (d.houseAdCountdownSeconds < 0 || d.houseAdCountdownSeconds > 600) {
    d.problems.push_back("houseAd.countdownSeconds must be between 0 and 600");
    d.houseAdCountdownSeconds = 5;
  }
  return d;
}

SDKDataV2 LoadSDKDataV2() {
  auto text = platform::ReadAssetText("config/sdk_data_v2.json");
  if (!text) {
    // A missing file still gives a usable object with default values; the entry in problems is
    // what distinguishes it from a file that sets nothing.
    SDKDataV2 none;
    none.problems.push_back("config/sdk_data_v2.json is missing");
    return none;
  }
  return ParseSDKDataV2(*text);
}
