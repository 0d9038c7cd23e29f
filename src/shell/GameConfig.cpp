/*
 * Turns the JSON tuning file into a GameConfig that is usable whatever the file holds.
 * LoadGameConfig reads the text and ParseGameConfig starts from Fallback, then lets one reader per
 * field or track overwrite what passes its checks. Each problem is logged with the source's name,
 * and the built-in value stays in place. Text that cannot be read or parsed, or is not an object,
 * gives the whole fallback.
 */
#include "shell/GameConfig.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "shell/GameTypes.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The caller passes the fallback in through out, which is written only after every check has
// passed. A missing field is a warning, a wrong one an error.
void ReadInt(const Json& j, const char* field, int32_t minimum, int32_t& out, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end()) {
        engine::LogWarn("{}: field '{}' missing, using {}", source, field, out);
        return;
    }
    // A number with a fraction part, even 5.0, does not count as an integer. An unsigned value too
    // big for int64 turns negative in the conversion and fails the minimum, which is 0 or 1 for
    // the present callers.
    if (!it->is_number_integer() || it->get<int64_t>() < minimum || it->get<int64_t>() > INT32_MAX) {
        engine::LogError("{}: field '{}' must be a whole number of at least {}, using {}", source, field,
                         minimum, out);
        return;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
}

void ReadText(const Json& j, const char* field, std::string& out, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end()) {
        engine::LogWarn("{}: field '{}' missing, using the built-in address", source, field);
        return;
    }
    if (!it->is_string()) {
        engine::LogError("{}: field '{}' must be a text, using the built-in address", source, field);
        return;
    }
    out = it->get<std::string>();
}

// Returns whether out was replaced, so that ReadTrack can drop both lists when one is bad. An
// empty list passes here, but ReadTrack then refuses it for having fewer prices than values.
bool ReadPrices(const Json& j, const char* field, std::vector<int32_t>& out, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_array()) {
        engine::LogError("{}: field '{}' must be a list of prices, using the built-in list", source, field);
        return false;
    }
    // Gathered apart from out, so that a bad entry half way leaves no partly filled list behind.
    std::vector<int32_t> v;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > INT32_MAX) {
            engine::LogError("{}: {}[{}] must be a whole number of coins, using the built-in list", source,
                             field, i);
            return false;
        }
        v.push_back(static_cast<int32_t>(e.get<int64_t>()));
    }
    out = std::move(v);
    return true;
}

bool ReadValues(const Json& j, const char* field, std::vector<float>& out, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_array() || it->empty()) {
        engine::LogError("{}: field '{}' must be a non-empty list of numbers, using the built-in list",
                         source, field);
        return false;
    }
    std::vector<float> v;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& e = (*it)[i];
        // Asking a JSON value that is not a number for a double throws, so such an entry gets a
        // dummy 0 here and is refused by the next test.
        const double d = e.is_number() ? e.get<double>() : 0.0;
        // A finite double can still be too big for a float: 1e300 is refused here, before the cast
        // below.
        if (!e.is_number() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            engine::LogError(
                "{}: {}[{}] must be a number within the range of a float, using the built-in list", source,
                field, i);
            return false;
        }
        v.push_back(static_cast<float>(d));
    }
    out = std::move(v);
    return true;
}

// One upgrade track: values indexed by level, and a price for every level. Both lists come
// from the file or both from the fallback, so that they always fit together.
void ReadTrack(const Json& j, const char* priceField, const char* valueField, size_t minimumLevels,
               std::vector<int32_t>& prices, std::vector<float>& values, std::string_view source) {
    // Working copies: with good prices but bad values, writing straight to the parameters would
    // pair new prices with old values.
    std::vector<int32_t> p = prices;
    std::vector<float> v = values;
    if (!ReadPrices(j, priceField, p, source) || !ReadValues(j, valueField, v, source)) return;
    if (v.size() < minimumLevels) {
        engine::LogError("{}: '{}' needs at least {} entries, using the built-in lists", source, valueField,
                         minimumLevels);
        return;
    }
    // Surplus prices are accepted: 12 prices for 10 values pass, while 9 prices for 10 values
    // bring back both built-in lists.
    if (p.size() < v.size()) {
        engine::LogError(
            "{}: '{}' has {} entries but '{}' has {}: every level needs a price, using the built-in lists",
            source, priceField, p.size(), valueField, v.size());
        return;
    }
    prices = std::move(p);
    values = std::move(v);
}

// The pre-level shop's prices: an object from bonus kind name to coins. A kind left out or
// priced wrong keeps its fallback price; a name that is no kind is reported.
void ReadBonusPrices(const Json& j, const char* field, std::array<int32_t, 6>& out, std::string_view source) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_object()) {
        engine::LogError(
            "{}: field '{}' must be an object of prices by bonus kind, using the built-in prices", source,
            field);
        return;
    }
    for (const auto& [name, price] : it->items()) {
        // An unknown name or a bad price skips just this entry, unlike the lists, where one bad
        // entry rejects the whole.
        const auto kind = FromName<TypeBonus>(name);
        if (!kind) {
            engine::LogError("{}: '{}' names no bonus kind ({}), ignored", source, field, name);
            continue;
        }
        if (!price.is_number_integer() || price.get<int64_t>() < 1 || price.get<int64_t>() > INT32_MAX) {
            engine::LogError("{}: {}.{} must be a whole number of coins of at least 1, using {}", source,
                             field, name, out[static_cast<size_t>(*kind)]);
            continue;
        }
        // The kind's numeric value is the index, so the order of the array is that of TypeBonus
        // and its six slots must cover every kind.
        out[static_cast<size_t>(*kind)] = static_cast<int32_t>(price.get<int64_t>());
    }
    // A second pass finds the kinds the file leaves out. One that was priced wrong is present in
    // the object, so it is not reported twice.
    for (size_t k = 0; k < out.size(); ++k) {
        if (!it->contains(Name(static_cast<TypeBonus>(k))))
            engine::LogWarn("{}: {} has no price for {}, using {}", source, field,
                            Name(static_cast<TypeBonus>(k)), out[k]);
    }
}

}  // namespace

// Nothing checks these built-in lists, so an edit must keep by hand what ReadTrack demands of the
// file: a price for every value, and at least two values for power.
GameConfig GameConfig::Fallback() {
    GameConfig c;
    c.Health = 5;
    c.Rocket = 3;
    c.Mana = 0;
    // No store addresses until the game has real pages: their buttons stay hidden.
    c.pricePower = {0, 500, 1000, 1500, 2000, 3000, 4000, 5000, 6500, 8000};
    // Paired with pricePower by index: entry 3 goes with the price 1500 and the value 1.4.
    c.valuePower = {1.0f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.25f, 2.5f, 3.0f};
    c.priceMax = {300, 600, 1000, 1500, 2000, 2800, 3600, 4500, 6000, 8000};
    c.valueMax = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f};
    // One price per bonus kind, in the order of TypeBonus.
    c.priceBonus = {120, 120, 120, 250, 200, 100};
    return c;
}

std::filesystem::path GameConfigPath() {
    return engine::AssetDir() / "config" / "game.json";
}

GameConfig ParseGameConfig(std::string_view text, std::string_view source) {
    GameConfig c = GameConfig::Fallback();
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {  // also a number beyond a double's range
        engine::LogError("{}: not valid JSON ({}), using the built-in tuning", source, e.what());
        return c;
    }
    // Valid JSON may also be a bare number or a list, in which the readers below could not look up
    // fields by name.
    if (!j.is_object()) {
        engine::LogError("{}: the tuning must be a JSON object, using the built-in tuning", source);
        return c;
    }
    // From here on each field stands or falls alone: a Health of 0 is refused and stays 5, while a
    // good Rocket beside it is still taken.
    ReadInt(j, "Health", 1, c.Health, source);
    ReadInt(j, "Rocket", 0, c.Rocket, source);
    ReadInt(j, "Mana", 0, c.Mana, source);
    ReadText(j, "urlMoreGame", c.urlMoreGame, source);
    ReadText(j, "urlRateGame", c.urlRateGame, source);
    // "power" starts at 1, so its track needs levels 0 and 1 at least.
    ReadTrack(j, "pricePower", "valuePower", 2, c.pricePower, c.valuePower, source);
    ReadTrack(j, "priceMax", "valueMax", 1, c.priceMax, c.valueMax, source);
    ReadBonusPrices(j, "priceBonus", c.priceBonus, source);
    return c;
}

GameConfig LoadGameConfig(const std::filesystem::path& file) {
    std::string why;
    const std::optional<std::string> text = engine::ReadWholeFile(file, kMaxGameConfigBytes, why);
    if (!text) {
        engine::LogError("{}: cannot read the tuning file ({}), using the built-in tuning", file.string(),
                         why);
        return GameConfig::Fallback();
    }
    // The path doubles as the source name, so that log lines about a field point to the file it
    // came from.
    return ParseGameConfig(*text, file.string());
}

}  // namespace game
