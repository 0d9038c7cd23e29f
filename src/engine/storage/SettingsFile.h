#pragma once
// A settings file a player can read and edit: plain "key = value" lines.
//
// Lines starting with # or ; are comments, blank lines and [section] headers are kept as they
// are; every line is written back in its place when the file is rewritten, so a player's notes
// survive. A line that is neither is reported with its line number and kept, but ignored. When a
// key appears twice the last one counts (and is the one a set rewrites).
//
// Values are text; the integer view (KeyValueStore) reads a value that is not a whole number as
// absent. Each set rewrites the file at once (a new file beside it, then renamed over it), unless
// a write group is open: then once when it closes. An unreadable file leaves an empty store and a
// reason; an unwritable one keeps sets in memory and says why (NotSavingReason).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class SettingsFile final : public KeyValueStore {
  public:
    // Held in memory only: nothing is read or written.
    SettingsFile() = default;
    // Reads `file` when it exists; never throws.
    explicit SettingsFile(std::filesystem::path file);

    // Replaces the contents with `text`, as if read from a file; `name` starts each problem.
    void Parse(std::string_view text, std::string_view name);

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void BeginGroup() override { ++groupDepth_; }
    void EndGroup() override;
    std::string_view NotSavingReason() const override { return notSaving_; }

    // The value as written, or `def` when the key is absent.
    std::string_view GetString(std::string_view key, std::string_view def = {}) const;
    void SetString(std::string_view key, std::string_view value);
    // Appends a comment line ("# " + text) at the end, as a note before the next new key.
    void AddComment(std::string_view text);
    // The 1-based line of the key in the file; 0 when absent.
    int LineOf(std::string_view key) const;

    // The file's text as it is (or would be) written.
    std::string Text() const;
    // Writes the file now (with a path); false when it cannot, with the reason kept.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    // The file was there when this store was opened.
    bool existed() const { return existed_; }
    // The name its problems start with: the file's name, or the one given to Parse.
    const std::string& name() const { return name_; }
    // What was wrong with lines of the file, each "<name>:<line>: <what>".
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    struct Line {
        std::string text;  // as read, or as last written for an entry
        std::string key;   // empty: not an entry (comment, blank, section, broken line)
        std::string value;
        std::optional<int32_t> number;  // the value as a whole number, when it is one
    };
    const Line* Find(std::string_view key) const;
    Line* Find(std::string_view key);
    void Changed();

    std::filesystem::path file_;
    std::string name_ = "settings.ini";
    std::vector<Line> lines_;
    std::vector<std::string> problems_;
    std::string notSaving_;
    bool existed_ = false;
    bool unreadable_ = false;
    int groupDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
