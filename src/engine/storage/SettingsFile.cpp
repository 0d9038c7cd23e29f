/*
 * Holds the file as a list of lines, each with its text and, for an entry, the parsed key, value
 * and number. Lookups scan that list; setters edit or append a line and then call Changed, which
 * saves at once or leaves a dirty mark for the outermost EndGroup.
 */
#include "engine/storage/SettingsFile.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/PersistentStorage.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// from_chars accepts no leading plus, so one is dropped first: "+5" gives 5, while "5x", an empty
// value or one beyond int32 gives nothing.
std::optional<int32_t> WholeNumber(std::string_view s) {
    int32_t n = 0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

std::string EntryText(std::string_view key, std::string_view value) {
    std::string t(key);
    t += " = ";
    t += value;
    return t;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path file)
    : file_(std::move(file)), name_(file_.filename().string()) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    existed_ = true;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Copying from an empty file sets the fail bit on text, not on in, so an empty file counts as
    // readable and has no lines.
    if (!in || in.bad()) {
        unreadable_ = true;
        notSaving_ = "the settings file " + file_.string() + " cannot be read";
        LogError("{}: the game's defaults are used and nothing is written to it", notSaving_);
        return;
    }
    Parse(text.str(), file_.filename().string());
}

void SettingsFile::Parse(std::string_view text, std::string_view name) {
    lines_.clear();
    problems_.clear();
    name_ = name;
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        // Without a final newline nl is npos, and substr takes all that is left as the last line.
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++number;
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // CRLF, and stray CRs
        Line line{std::string(raw), {}, {}, {}};
        const std::string_view t = Trim(raw);
        if (t.empty() || t.front() == '#' || t.front() == ';' || (t.front() == '[' && t.back() == ']')) {
            lines_.push_back(std::move(line));
            continue;
        }
        const auto eq = t.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? std::string_view{} : Trim(t.substr(0, eq));
        if (key.empty()) {
            problems_.push_back(std::string(name) + ":" + std::to_string(number) +
                                ": not \"key = value\", ignored: " + std::string(t));
            LogWarn("{}", problems_.back());
            lines_.push_back(std::move(line));
            continue;
        }
        if (Find(key)) {
            problems_.push_back(std::string(name) + ":" + std::to_string(number) + ": \"" + std::string(key) +
                                "\" given again; this line counts");
            LogWarn("{}", problems_.back());
            Find(key)->key.clear();  // the earlier line stays as text only
        }
        line.key = key;
        // Only the first '=' splits the line: "a = b = c" has the value "b = c".
        line.value = Trim(t.substr(eq + 1));
        line.number = WholeNumber(line.value);
        lines_.push_back(std::move(line));
    }
}

// Comments, blank and broken lines have an empty key, so asking for an empty key must not match
// them.
const SettingsFile::Line* SettingsFile::Find(std::string_view key) const {
    for (const Line& l : lines_)
        if (!l.key.empty() && l.key == key) return &l;
    return nullptr;
}

SettingsFile::Line* SettingsFile::Find(std::string_view key) {
    return const_cast<Line*>(std::as_const(*this).Find(key));
}

bool SettingsFile::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int32_t SettingsFile::GetInt(std::string_view key, int32_t def) const {
    const Line* l = Find(key);
    // A value such as "on" has no number, so def comes back although HasKey is true.
    return l && l->number ? *l->number : def;
}

void SettingsFile::SetInt(std::string_view key, int32_t value) {
    SetString(key, std::to_string(value));
}

std::string_view SettingsFile::GetString(std::string_view key, std::string_view def) const {
    const Line* l = Find(key);
    return l ? std::string_view(l->value) : def;
}

void SettingsFile::SetString(std::string_view key, std::string_view value) {
    if (Line* l = Find(key)) {
        // An equal value keeps the player's spacing and writes no file: setting 5 leaves "a=5"
        // alone, setting 6 turns it into "a = 6".
        if (l->value == value) return;
        l->value = value;
        l->number = WholeNumber(l->value);
        l->text = EntryText(key, value);
    } else {
        lines_.push_back({EntryText(key, value), std::string(key), std::string(value), WholeNumber(value)});
    }
    Changed();
}

void SettingsFile::DeleteKey(std::string_view key) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->key != key) continue;
        lines_.erase(it);
        Changed();
        return;
    }
}

void SettingsFile::AddComment(std::string_view text) {
    lines_.push_back({"# " + std::string(text), {}, {}, {}});
    Changed();
}

// Index plus one is the file's line number because lines that are not entries keep their place in
// the list too.
int SettingsFile::LineOf(std::string_view key) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i].key.empty() && lines_[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

std::string SettingsFile::Text() const {
    std::string t;
    for (const Line& l : lines_) {
        t += l.text;
        // Parse dropped the CRs, so a CRLF file is written back with plain line feeds.
        t += '\n';
    }
    return t;
}

void SettingsFile::EndGroup() {
    // An unmatched call does nothing. With two groups open and three changes made, the inner close
    // writes nothing and the outer one writes once.
    if (groupDepth_ > 0 && --groupDepth_ == 0 && dirty_) Save();
}

void SettingsFile::Changed() {
    dirty_ = true;
    if (groupDepth_ == 0) Save();
}

bool SettingsFile::Save() {
    // Cleared before the attempt, so a failed save is not repeated by a group without changes. The
    // next change writes the whole text, including what failed before.
    dirty_ = false;
    if (file_.empty()) return true;
    if (unreadable_) return false;  // never read: the player's file stays as it is
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    // A write that fails halfway damages only this copy; being in the same folder, it can be
    // renamed over the real file.
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << Text();
        // Flushing here makes a full disk show in the stream's state; an error first met in the
        // destructor would go unnoticed.
        out.flush();
        if (!out) {
            // Logged only for the first failure in a row: the reason stays set until a save
            // succeeds and clears it.
            if (notSaving_.empty()) LogError("the settings file {} cannot be written", file_.string());
            notSaving_ = "the settings file " + file_.string() + " cannot be written";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        if (notSaving_.empty())
            LogError("the settings file {} cannot be written: {}", file_.string(), ec.message());
        notSaving_ = "the settings file " + file_.string() + " cannot be written";
        std::filesystem::remove(temp, ec);
        return false;
    }
    notSaving_.clear();
    existed_ = true;
    // Runs after the rename, so the file is synced under its final name.
    SyncPersistentStorage();
    return true;
}

}  // namespace engine
