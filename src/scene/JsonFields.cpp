/*
 * Reads a JSON object into checked values or into one kept problem. The typed reads go through
 * Find, which notes the key in asked_ and gives null once a problem is kept, so later reads change
 * nothing. RejectOthers compares the object's keys with asked_, so it has to come after the reads.
 * ReadFile and Parse need no reader: they hand back a reason, or nullopt on success.
 */
#include "scene/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/core/FileRead.h"

namespace game {

using Json = nlohmann::json;

JsonFields::JsonFields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    // The problem kept here makes Find return early, so no key is looked up in a value that is not
    // an object.
    if (!object_.is_object()) Fail("", "must be an object");
}

std::string JsonFields::PathOf(std::string_view key) const {
    return key.empty() ? where_ : where_ + "." + std::string(key);
}

const Json* JsonFields::Find(std::string_view key) {
    if (!ok()) return nullptr;
    if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) asked_.emplace_back(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void JsonFields::RejectOthers() {
    if (!ok()) return;
    for (const auto& [key, value] : object_.items()) {
        if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) {
            Fail(key, "is not a known key");
            return;
        }
    }
}

bool JsonFields::Number(std::string_view key, float& out, double min, double max, bool required) {
    const Json* v = Find(key);
    // Null means an absent key or an earlier problem; ok() tells them apart.
    if (!v) return required && ok() ? Fail(key, "is missing") : false;
    const double d = v->is_number() ? v->get<double>() : NAN;
    // Anything but a number became NAN, which fails both comparisons, so the negated test rejects
    // it along with values out of range.
    if (!(d >= min && d <= max)) return Fail(key, "must be a number " + Between(min, max));
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::Whole(std::string_view key, int64_t& out, int64_t min, int64_t max, bool required) {
    const Json* v = Find(key);
    if (!v) return required && ok() ? Fail(key, "is missing") : false;
    // A whole number written as 4.0 counts too.
    const double d = v->is_number() ? v->get<double>() : NAN;
    if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::floor(d))
        return Fail(key,
                    "must be a whole number " + Between(static_cast<double>(min), static_cast<double>(max)));
    // An integer is taken from the JSON itself, since a double holds every whole number exactly
    // only up to 2^53.
    out = v->is_number_integer() ? v->get<int64_t>() : static_cast<int64_t>(d);
    return true;
}

size_t JsonFields::Numbers(std::string_view key, std::span<float> out, size_t least, double min, double max,
                           std::string_view shape) {
    const Json* v = Find(key);
    if (!v) return 0;
    const auto bad = [&] {
        Fail(key, "must be " + std::string(shape) + ", each " + Between(min, max));
        return size_t{0};
    };
    if (!v->is_array() || v->size() < least || v->size() > out.size()) return bad();
    // The whole list is checked before the first element is written, so a bad entry leaves `out`
    // untouched.
    for (const Json& e : *v) {
        const double d = e.is_number() ? e.get<double>() : NAN;
        if (!(d >= min && d <= max)) return bad();
    }
    for (size_t i = 0; i < v->size(); ++i) out[i] = static_cast<float>((*v)[i].get<double>());
    return v->size();
}

bool JsonFields::Bool(std::string_view key, bool& out) {
    const Json* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) return Fail(key, "must be true or false");
    out = v->get<bool>();
    return true;
}

bool JsonFields::Text(std::string_view key, std::string& out, bool required) {
    const Json* v = Find(key);
    if (!v) return required && ok() ? Fail(key, "is missing") : false;
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        return Fail(key, "must be a non-empty text");
    out = v->get<std::string>();
    return true;
}

// ok() tests reason_ alone, so `reason` must not be empty or the problem would not count.
bool JsonFields::Fail(std::string_view field, std::string reason) {
    if (ok()) {
        problemAt_ = PathOf(field);
        reason_ = std::move(reason);
    }
    return false;
}

bool JsonFields::Take(const JsonFields& inner) {
    if (ok() && !inner.ok()) {
        // Copied as it stands: the inner path is already full, and PathOf would put where_ in
        // front again.
        problemAt_ = inner.problemAt_;
        reason_ = inner.reason_;
    }
    return inner.ok();
}

std::string JsonFields::Between(double min, double max) {
    char buf[64];
    // Ten digits keep 10000000 as written, where plain %g would print 1e+07.
    std::snprintf(buf, sizeof buf, "from %.10g to %.10g", min, max);
    return buf;
}

std::optional<std::string> JsonFields::ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                                Json& out) {
    std::string why;
    const std::optional<std::string> text = engine::ReadWholeFile(file, maxBytes, why);
    if (!text) return "cannot be read: " + why;
    return Parse(*text, out);
}

std::optional<std::string> JsonFields::Parse(std::string_view text, Json& out) {
    try {
        // `out` is assigned only once parsing has succeeded; text that throws leaves it as it was.
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    }
    return std::nullopt;
}

}  // namespace game
