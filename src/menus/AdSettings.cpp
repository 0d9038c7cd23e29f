/*
 * Builds the ad settings from a JSON file and turns them into options for the local ad provider.
 * LoadAdSettings reads the text and hands it to ParseAdSettings, which starts from a default
 * AdSettings and overwrites it field by field. An unreadable file, a text that is no JSON object
 * or a field of the wrong kind is logged and leaves the built-in values it would have replaced.
 * ProviderOptions is a later step that combines the loaded values with the faults and the headless
 * choice of the caller.
 */
#include "menus/AdSettings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Reads one optional field of the kind `is` accepts; a bad one is logged and skipped.
template <typename T, typename Is>
void Read(const Json& j, const char* field, T& out, Is is, const char* kind, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end()) return;
    // The test must come before get, which throws when the JSON type does not fit T. An absent
    // field returns above without a log line, as leaving one out is allowed.
    if (!is(*it)) {
        engine::LogError("{}: field '{}' must be {}; the built-in value stays", source, field, kind);
        return;
    }
    out = it->get<T>();
}

// Accepts 0 and fractions. The number test comes first, because get<double> would throw on a text.
void ReadSeconds(const Json& j, const char* field, float& out, std::string_view source) {
    Read(
        j, field, out, [](const Json& v) { return v.is_number() && v.get<double>() >= 0; },
        "a number of seconds, 0 or more", source);
}

// Good entries are appended in file order; a bad one is logged with its index and does not cost
// the others.
void ReadHouseAds(const Json& j, std::vector<engine::HouseAd>& out, std::string_view source) {
    auto it = j.find("houseAds");
    if (it == j.end()) return;
    if (!it->is_array()) {
        engine::LogError("{}: field 'houseAds' must be a list; no house ads", source);
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        // is_object must be tested first, since value() throws on anything else. A missing text
        // falls back to a null Json, which fails is_string just like a wrong type.
        const bool ok = e.is_object() && e.value("sprite", Json()).is_string() &&
                        e.value("title", Json()).is_string() && e.value("line", Json()).is_string();
        if (!ok) {
            engine::LogError("{}: houseAds[{}] needs the texts 'sprite', 'title' and 'line'; left out",
                             source, i);
            continue;
        }
        // The place is optional and defaults to an empty text, but one of the wrong type drops the
        // whole entry.
        const Json place = e.value("place", Json(""));
        if (!place.is_string()) {
            engine::LogError("{}: houseAds[{}]: 'place' must be a text; left out", source, i);
            continue;
        }
        out.push_back({e["sprite"].get<std::string>(), e["title"].get<std::string>(),
                       e["line"].get<std::string>(), place.get<std::string>()});
    }
}

}  // namespace

engine::LocalAdOptions AdSettings::ProviderOptions(engine::AdFaults faults, bool headless) const {
    engine::LocalAdOptions o;
    o.faults = faults;
    // Headless runs (tests, tools, the bot) load at once; the cards keep their length.
    o.loadSeconds = headless ? 0 : loadSeconds;
    o.slowLoadSeconds = headless ? 0 : slowLoadSeconds;
    o.interstitialSeconds = interstitialSeconds;
    o.videoSeconds = videoSeconds;
    o.houseAds = houseAds;
    // Below the ship's lowest reach.
    o.bannerMaxHeight = 64;
    return o;
}

std::filesystem::path AdSettingsPath() {
    return engine::AssetDir() / "config" / "ads.json";
}

AdSettings ParseAdSettings(std::string_view json, std::string_view source) {
    AdSettings s;
    const Json j = Json::parse(json, nullptr, /*allow_exceptions=*/false);
    // A syntax error yields a discarded value, which is no object either, so broken JSON and a
    // top-level list both end here with the defaults.
    if (!j.is_object()) {
        engine::LogError("{}: not a JSON object; using the built-in ad settings", source);
        return s;
    }
    const auto text = [](const Json& v) { return v.is_string(); };
    Read(j, "bannerId", s.bannerId, text, "a text", source);
    Read(j, "interstitialId", s.interstitialId, text, "a text", source);
    Read(j, "rewardedId", s.rewardedId, text, "a text", source);
    Read(j, "makerId", s.makerId, text, "a text", source);
    Read(j, "appId", s.appId, text, "a text", source);
    Read(j, "storeProductPage", s.storeProductPage, text, "a text", source);
    Read(j, "storeDeveloperPage", s.storeDeveloperPage, text, "a text", source);
    Read(j, "shareMessage", s.shareMessage, text, "a text", source);
    Read(
        j, "isStartBanner", s.isStartBanner, [](const Json& v) { return v.is_boolean(); }, "true or false",
        source);
    ReadSeconds(j, "loadSeconds", s.loadSeconds, source);
    ReadSeconds(j, "slowLoadSeconds", s.slowLoadSeconds, source);
    ReadSeconds(j, "interstitialSeconds", s.interstitialSeconds, source);
    ReadSeconds(j, "videoSeconds", s.videoSeconds, source);
    ReadHouseAds(j, s.houseAds, source);
    return s;
}

AdSettings LoadAdSettings(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text = engine::ReadWholeFile(file, engine::kMaxConfigFileBytes, why);
    if (!text) {
        engine::LogError("{}: cannot read the ad settings ({}); using the built-in ones", file.string(), why);
        return AdSettings{};
    }
    return ParseAdSettings(*text, file.string());
}

}  // namespace game
