/*
 * Turns the text of a campaign.json into an ordered list of levels and answers questions about it:
 * titles, saved-key names and map texts. ParseCampaign either yields a whole Campaign or stops at
 * the first mistake with its line and reason. Campaign::Of keeps the parsed or fallback list as a
 * world service, where later calls find it, and Use puts another one in its place. Level checks
 * the number, and MapOf, ShownTitle and MapText depend on that check.
 */
#include "level/Campaign.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/core/UpperCase.h"
#include "engine/core/World.h"
#include "level/GameTexts.h"
#include "level/MapParser.h"
#include "shell/Translations.h"

namespace game {
namespace {

// The line of every object that opens inside the top object's list ("levels": [{...}, ...]),
// in file order; strings are skipped so that braces in titles do not count.
std::vector<int> EntryLines(std::string_view text) {
    std::vector<int> lines;
    int line = 1, depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Depth is read before it grows: the top object opens at 0 and its list at 1, so an
            // entry opens at 2 and an object nested in an entry at 3 or more.
            if (c == '{' && depth == 2) lines.push_back(line);
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return lines;
}

// Counts the newlines before offset `byte`, so the first line is 1; an offset beyond the text
// gives the last line.
int LineAt(std::string_view text, size_t byte) {
    int line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

size_t SkipSpace(std::string_view text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

// The end of the JSON string that opens at `i`; npos when there is none there.
size_t StringEnd(std::string_view text, size_t i) {
    if (i >= text.size() || text[i] != '"') return std::string_view::npos;
    for (++i; i < text.size(); ++i) {
        // Steps over the escaped character, so in "a\"b" the middle quote does not end the string.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

// The shipped maps in number order while they exist: the campaign without its file.
Campaign FallbackCampaign(engine::World& w) {
    Campaign c;
    // Stops at the first gap: with Map1, Map2 and Map4 present the campaign has two levels.
    for (int32_t n = 1; HasGameText(w, MapResource(n)); ++n) c.levels.push_back({MapResource(n), {}, {}, 0});
    return c;
}

}  // namespace

const CampaignLevel* Campaign::Level(int32_t n) const {
    if (n < 1 || n > LevelCount()) return nullptr;
    return &levels[static_cast<size_t>(n - 1)];
}

std::string Campaign::MapOf(int32_t n) const {
    const CampaignLevel* l = Level(n);
    return l ? l->map : std::string();
}

std::string Campaign::ShownTitle(int32_t n, const Translations* tr) const {
    const CampaignLevel* l = Level(n);
    if (!l || l->title.empty()) return {};
    // The title itself is part of the lookup key, so rewording it in campaign.json also needs the
    // key in the language files changed.
    const std::string key = "level." + l->title;
    return engine::UpperCase(tr && tr->Has(key) ? std::string_view(tr->Get(key))
                                                : std::string_view(l->title));
}

void Campaign::SetPack(std::string id) {
    // Goes first because KeyPrefix reads packId. Assigning packId without this method would move
    // BestKey to the pack but leave MaxKey and LevelKey on their former names.
    packId = std::move(id);
    maxName_ = KeyPrefix() + std::string(keys::Max.name);
    levelName_ = KeyPrefix() + std::string(keys::Level.name);
}

std::optional<std::string> Campaign::MapText(engine::World& w, int32_t n, bool quiet) const {
    const std::string map = MapOf(n);
    if (map.empty()) return std::nullopt;
    // Overrides come before both sources, so they also stand in for a pack's map of the same
    // resource name.
    if (const auto* overrides = w.GetService<MapTextOverrides>()) {
        if (const auto it = overrides->texts.find(map); it != overrides->texts.end()) return it->second;
    }
    if (root.empty()) {
        if (quiet && !HasGameText(w, map)) return std::nullopt;
        return GameTexts(w).LoadText(map, kMaxMapTextBytes);
    }
    const engine::TextResources pack(root);
    std::error_code ec;
    // These are the two spellings HasGameText probes. A file that exists but cannot be loaded
    // still reaches LoadText, even when quiet.
    if (quiet && !std::filesystem::is_regular_file(root / (map + ".txt"), ec) &&
        !std::filesystem::is_regular_file(root / map, ec))
        return std::nullopt;
    return pack.LoadText(map, kMaxMapTextBytes);
}

void Campaign::Use(engine::World& w, Campaign c) {
    w.SetService<Campaign>(std::make_shared<Campaign>(std::move(c)));
}

CampaignParse ParseCampaign(std::string_view text) {
    CampaignParse out;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's byte position counts from 1, LineAt's offset from 0.
        out.error = {LineAt(text, e.byte > 0 ? e.byte - 1 : 0), "not JSON: " + std::string(e.what())};
        return out;
    }
    const auto levels = doc.is_object() ? doc.find("levels") : doc.end();
    if (!doc.is_object() || levels == doc.end() || !levels->is_array()) {
        out.error = {1, "needs an object with a \"levels\" list"};
        return out;
    }
    const std::vector<int> lines = EntryLines(text);
    Campaign c;
    for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& e = (*levels)[i];
        const int line = i < lines.size() ? lines[i] : 1;
        const std::string which = "level " + std::to_string(i + 1);
        if (!e.is_object()) {
            out.error = {line, which + ": an entry is an object {\"map\": ..., \"point\": [x, y]}"};
            return out;
        }
        CampaignLevel l;
        l.line = line;
        const auto map = e.find("map");
        // An empty name is refused because MapOf returns an empty string for a level outside the
        // campaign.
        if (map == e.end() || !map->is_string() || map->get<std::string>().empty()) {
            out.error = {line, which + ": \"map\" must name its map file (\"Maps/Map1\")"};
            return out;
        }
        l.map = map->get<std::string>();
        if (const auto p = e.find("point"); p != e.end()) {
            if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
                out.error = {line, which + ": \"point\" must be two numbers [x, y]"};
                return out;
            }
            l.point = engine::Vec2{(*p)[0].get<float>(), (*p)[1].get<float>()};
        }
        if (const auto t = e.find("title"); t != e.end()) {
            if (!t->is_string()) {
                out.error = {line, which + ": \"title\" must be a text"};
                return out;
            }
            l.title = t->get<std::string>();
        }
        c.levels.push_back(std::move(l));
    }
    // Set only after the last entry passed, so a caller never gets a partial list.
    out.campaign = std::move(c);
    return out;
}

std::string WithoutTitles(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            // Strings are copied whole, so a comma inside one is not taken for the start of a
            // member; an unclosed one is copied to the end of the text.
            const size_t end = std::min(StringEnd(text, i), text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        // Cutting from the comma on keeps the remaining members well separated: {"map": "A",
        // "title": "B"} becomes {"map": "A"}. A title that is the first member has no comma before
        // it and stays.
        if (text[i] == ',') {
            const size_t key = SkipSpace(text, i + 1);
            if (text.substr(key, 7) == "\"title\"") {
                const size_t colon = SkipSpace(text, key + 7);
                if (colon < text.size() && text[colon] == ':') {
                    const size_t end = StringEnd(text, SkipSpace(text, colon + 1));
                    // A value that is not a closed string leaves the member as it is.
                    if (end != std::string_view::npos) {
                        i = end;
                        continue;
                    }
                }
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

const Campaign& Campaign::Of(engine::World& w) {
    if (const Campaign* c = w.GetService<Campaign>()) return *c;
    auto made = std::make_shared<Campaign>();
    // Probing first sends a missing file to the fallback without a call to LoadText.
    const std::optional<std::string> text =
        HasGameText(w, kCampaignResource) ? GameTexts(w).LoadText(kCampaignResource) : std::nullopt;
    if (text) {
        CampaignParse parsed = ParseCampaign(*text);
        if (parsed.campaign) {
            *made = std::move(*parsed.campaign);
        } else {
            engine::LogError("{}:{}: {}; the campaign is the maps Maps/Map1, Maps/Map2...", kCampaignResource,
                             parsed.error.line, parsed.error.reason);
            *made = FallbackCampaign(w);
        }
    } else {
        *made = FallbackCampaign(w);
    }
    // Taken before the move, which leaves `made` null.
    const Campaign& ref = *made;
    w.SetService<Campaign>(std::move(made));
    return ref;
}

}  // namespace game
