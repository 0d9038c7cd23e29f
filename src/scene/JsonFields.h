#pragma once
// Reads the fields of one object of a content file (assets/config/sounds.json, particles.json)
// with their checks: numbers within a range, whole numbers, texts, choices from a list, and no
// key that no read asked for. The first problem is kept with the path of its field and every
// read after it does nothing, so that a reader reads all fields and looks at ok() once at the end:
//
//   JsonFields f(entry, "coin");
//   f.Number("peak", clip.peak, 0, 1);
//   f.RejectOthers();
//   if (!f.ok()) problems.push_back({f.where(), f.reason()});

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// A field of Owner as a table row: its key, its member and the bounds of its numbers.
template <typename Owner, typename T = float>
struct JsonField {
    std::string_view key;
    T Owner::*member;
    double min, max;
};

class JsonFields final {
  public:
    // `object` is not owned and must outlive the reader; a value that is not an object is the
    // first problem. `where` names it in problems ("coin.layers[1]"); a field's path is
    // where + "." + key.
    JsonFields(const nlohmann::json& object, std::string where);

    bool ok() const { return reason_.empty(); }
    // The path of the first problem and why; empty while ok().
    const std::string& where() const { return problemAt_; }
    const std::string& reason() const { return reason_; }
    // where + "." + key.
    std::string PathOf(std::string_view key) const;

    // The value at `key`; null when absent or after a problem. Asking makes the key known.
    const nlohmann::json* Find(std::string_view key);
    // Makes `key` known without reading it (a "comment").
    void Skip(std::string_view key) { Find(key); }
    // After the reads: a key of the object that no read asked for is a problem (the first one).
    void RejectOthers();

    // Each read leaves `out` as it is when the key is absent (a problem if `required`) and
    // returns whether the key was there and good.
    // A number (whole or not) from min to max.
    bool Number(std::string_view key, float& out, double min, double max, bool required = false);
    // A whole number from min to max.
    bool Whole(std::string_view key, int64_t& out, int64_t min, int64_t max, bool required = false);
    template <typename Int>
    bool Whole(std::string_view key, Int& out, int64_t min, int64_t max, bool required = false) {
        int64_t v = out;
        if (!Whole(key, v, min, max, required)) return false;
        out = static_cast<Int>(v);
        return true;
    }
    // A list of `least` to out.size() numbers from min to max, into the first elements of out; the
    // count read, or 0 when absent or bad. `shape` says what is wanted ("[x, y] or [x, y, z]").
    size_t Numbers(std::string_view key, std::span<float> out, size_t least, double min, double max,
                   std::string_view shape);
    // Number() for every row of `fields`, into the members of `out`.
    template <typename Owner>
    void Numbers(std::span<const JsonField<Owner>> fields, Owner& out) {
        for (const JsonField<Owner>& f : fields) Number(f.key, out.*f.member, f.min, f.max);
    }
    bool Bool(std::string_view key, bool& out);
    // A text, not empty.
    bool Text(std::string_view key, std::string& out, bool required = false);
    // A text naming one of `choices`; `out` gets its value.
    template <typename T>
    bool Choice(std::string_view key, T& out, std::span<const std::pair<std::string_view, T>> choices) {
        std::string name;
        if (!Text(key, name)) return false;
        for (const auto& [n, v] : choices) {
            if (n == name) {
                out = v;
                return true;
            }
        }
        std::string list;
        for (const auto& c : choices) list += (list.empty() ? "" : ", ") + std::string(c.first);
        return Fail(key, "'" + name + "' is not one of " + list);
    }

    // Keeps the first problem of a reader of an object inside this one (`inner`'s where is the
    // full path) unless one is already kept. Returns whether `inner` is ok.
    bool Take(const JsonFields& inner);

    // Records a problem at where + "." + field (an empty field: at where itself) unless one is
    // already kept. Returns false.
    bool Fail(std::string_view field, std::string reason);

    // "from 0 to 1": numbers as short as they print.
    static std::string Between(double min, double max);

    // Reads and parses a JSON file of at most maxBytes. On failure returns the reason ("cannot
    // be read", "is N bytes, more than the M allowed", "not valid JSON (...)"); never throws.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                               nlohmann::json& out);
    // Parses text; on failure returns the reason. Never throws.
    static std::optional<std::string> Parse(std::string_view text, nlohmann::json& out);

  private:
    const nlohmann::json& object_;
    std::string where_;
    std::vector<std::string> asked_;
    std::string problemAt_;
    std::string reason_;
};

}  // namespace game
