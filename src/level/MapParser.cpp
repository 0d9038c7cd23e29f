/*
 * Turns map text into a list of waves, or into one error with its line number. The text is cut at
 * ';' into sections, and a section that is long enough becomes one wave, built line by line from
 * key= settings and bracketed grid rows. The number and list helpers return false and leave a
 * reason in a shared string; the line handler adds the line number, and the first error ends the
 * parse with no map returned. Lines are passed down as views into the original text, because their
 * line numbers are worked out from their addresses. A caller may also ask for the source lines of
 * what was read.
 */
#include "level/MapParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "engine/core/FromChars.h"

namespace game {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a view into the same text, not a copy, so the result's address can still be turned into
// a line number.
std::string_view Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string_view TrimRight(std::string_view s) {
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.substr(0, e);
}

// Cuts at every `sep`; empty pieces are kept, so "a,,b" gives three pieces.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    // The pieces are views into `s`, which must outlive them. There is at least one piece, even
    // for empty text, so callers may read the first without a check.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// The text with every occurrence of `what` taken out, scanning left to right
// once (what is left after a removal is not searched again).
std::string RemoveAll(std::string_view s, std::string_view what) {
    // `what` must not be empty: an empty search text is found at once and `start` would never move
    // on.
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(what, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        start = at + what.size();
    }
    out.append(s.substr(start));
    return out;
}

std::string RemoveChar(std::string_view s, char c) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        if (ch != c) out.push_back(ch);
    }
    return out;
}

// A short, printable rendering of a piece of text for error messages.
std::string Quote(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    for (size_t i = 0; i < s.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (s.size() > kMax) out += "...";
    out += "\"";
    return out;
}

// Plain decimal: optional '-', digits, and when `fraction` at most one '.'
// with at least one digit somewhere.
bool IsPlainDecimal(std::string_view s, bool fraction) {
    // Accepts "-3", and with `fraction` also ".5" and "5."; refuses "", "-", ".", "+5" and "1e3".
    // Checking the form first also keeps out "inf" and "nan", which a float conversion may accept.
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    bool digit = false;
    bool dot = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && fraction && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Parses one whole number; on failure fills `reason` (naming `what`).
bool ParseInt(std::string_view piece, int32_t& out, std::string_view what, std::string& reason) {
    // Blanks around the number are allowed, so "1, 2" splits into two valid pieces. `out` is
    // written only on success.
    const std::string_view s = Trim(piece);
    if (!IsPlainDecimal(s, false)) {
        reason = std::string(what) + ": " + Quote(s) + " is not a whole number";
        return false;
    }
    int32_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The form is already known to be right, so a failure here means the value does not fit:
    // 2147483648 is one too large for int32_t.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) {
        reason = std::string(what) + ": " + Quote(s) + " is out of range";
        return false;
    }
    out = v;
    return true;
}

bool ParseFloat(std::string_view piece, float& out, std::string_view what, std::string& reason) {
    const std::string_view s = Trim(piece);
    if (!IsPlainDecimal(s, true)) {
        reason = std::string(what) + ": " + Quote(s) + " is not a number";
        return false;
    }
    float v = 0;
    const auto r = engine::FromChars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The finite check is a second guard against a value too large for a float, should the
    // conversion yield infinity without an error code.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(v)) {
        reason = std::string(what) + ": " + Quote(s) + " is out of range";
        return false;
    }
    out = v;
    return true;
}

// Line numbers of offsets into the whole text. A line ends at LF, at CR, or
// at CR LF (one line end). Offsets must be asked for in increasing order,
// which keeps the whole parse linear.
class LineCounter final {
  public:
    explicit LineCounter(std::string_view text) : text_(text) {}

    // `p` must point into the text given to the constructor; a pointer into a copied string would
    // give a meaningless offset.
    int At(const char* p) { return At(static_cast<size_t>(p - text_.data())); }

    int At(size_t offset) {
        if (offset < pos_) {  // not expected; recount from the start
            pos_ = 0;
            line_ = 1;
        }
        for (; pos_ < offset && pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            // In CR LF the CR is passed over and the LF does the counting; a CR with no LF after
            // it counts by itself.
            if (c == '\n') {
                ++line_;
            } else if (c == '\r' && !(pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')) {
                ++line_;
            }
        }
        return line_;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Serves one parse: Run moves the finished map or the error out of the object. The text is held as
// a view and must stay alive until Run returns.
class Parser final {
  public:
    Parser(std::string_view text, MapLines* lines) : text_(text), lines_(lines), counter_(text) {}

    MapParseResult Run() {
        // Checked before any scanning, which bounds the work and the size of everything built from
        // the text.
        if (text_.size() > kMaxMapTextBytes) {
            return Fail(1, "map text is " + std::to_string(text_.size()) + " bytes; the limit is " +
                               std::to_string(kMaxMapTextBytes) + " (1 MiB)");
        }
        size_t start = 0;
        for (;;) {
            // The cut comes before lines are looked at, so a ';' also ends the section inside a #
            // line or a title. The text after the last ';' is a section too.
            const size_t semi = text_.find(';', start);
            const size_t end = semi == std::string_view::npos ? text_.size() : semi;
            // A false result has gone through Error, so error_ holds a value here. The waves read
            // so far are dropped.
            if (!Section(text_.substr(start, end - start))) return {std::move(*error_)};
            if (semi == std::string_view::npos) break;
            start = semi + 1;
        }
        return {std::move(map_)};
    }

  private:
    MapParseResult Fail(int line, std::string reason) { return {MapError{line, std::move(reason)}}; }

    // Returns false so that a caller can record the error and fail in one statement.
    bool Error(int line, std::string reason) {
        error_ = MapError{line, std::move(reason)};
        return false;
    }

    bool Section(std::string_view raw) {
        // The boss number belongs to the map, and each section of two or more characters clears
        // it, so only a boss= in the last such section survives. The length is taken before
        // trimming: a lone newline after the final ';' keeps the boss, while a CR LF there clears
        // it.
        if (raw.size() >= 2) {
            map_.idBoss = -1;
            if (lines_) {
                lines_->boss = 0;
                lines_->lastSection = counter_.At(raw.data());
                lines_->lastSectionIsWave = false;
            }
        }
        const std::string_view body = Trim(raw);
        // Too short to be a wave, such as the blank rest after a final ';'. From four characters
        // up a wave is added, even when the section holds nothing but # lines.
        if (body.size() < 4) return true;

        wave_ = InfoMap{};
        waveLines_ = WaveLines{};
        // Asked for before the lines of the section, to keep the counter's offsets increasing.
        waveLines_.section = counter_.At(body.data());

        size_t start = 0;
        while (start < body.size()) {
            size_t end = start;
            while (end < body.size() && body[end] != '\n' && body[end] != '\r') ++end;
            // Skips empty lines, among them the gap between the CR and the LF of one line end.
            if (end > start) {
                const std::string_view line = body.substr(start, end - start);
                if (!Line(line, counter_.At(line.data()))) return false;
            }
            start = end + 1;
        }
        // Map waves and their line records are added together, so the same index means the same
        // wave in both.
        map_.waves.push_back(std::move(wave_));
        if (lines_) {
            lines_->waves.push_back(std::move(waveLines_));
            lines_->lastSectionIsWave = true;
        }
        return true;
    }

    // Handles one line by its prefix. Keys must start in the first column: an indented key is
    // ignored like any unknown line, except on the section's first line, where trimming the
    // section has removed the indent. Grid rows may be indented. When a single-value key is
    // repeated in a section, the later line wins.
    bool Line(std::string_view line, int no) {
        if (StartsWith(line, "#")) return true;
        // Counted in advance and taken back at the end for an ignored line, so grid rows count as
        // settings while # lines and unknown text do not.
        ++waveLines_.settings;
        if (StartsWith(line, "distance=")) {
            // The pattern used by most keys: the helper fills reason_ when it fails, and only then
            // does Error run, adding the line number and giving false.
            return ParseFloat(Value(line, "distance="), wave_.Distance, "distance=", reason_) || Error(no);
        }
        if (StartsWith(line, "thienthach=")) {
            waveLines_.meteorLine = no;
            return ParseInt(Value(line, "thienthach="), wave_.idThienThach, "thienthach=", reason_) ||
                   Error(no);
        }
        if (StartsWith(line, "boss=")) {
            waveLines_.bossLines.push_back(no);
            // Kept on the map's record as well as the wave's, and cleared with the boss number
            // when a new section starts.
            if (lines_) lines_->boss = no;
            return ParseInt(Value(line, "boss="), map_.idBoss, "boss=", reason_) || Error(no);
        }
        if (StartsWith(line, "tile=")) {
            wave_.TextWave = Value(line, "tile=");
            return true;
        }
        // The list is passed without trimming its left side, so a blank between the key and the
        // first '[' is an error.
        if (StartsWith(line, "safe=")) return Points(line.substr(5), "safe=", wave_.posSafe) || Error(no);
        if (StartsWith(line, "unsafe="))
            return Points(line.substr(7), "unsafe=", wave_.posUnSafe) || Error(no);
        if (StartsWith(line, "bonus=")) {
            waveLines_.bonus = no;
            wave_.Bonus.clear();
            // Kept in a named string because the pieces from Split are views into it. An empty
            // value still gives one empty piece, which is not a number, so "bonus=" alone is an
            // error.
            const std::string value = Value(line, "bonus=");
            for (std::string_view piece : Split(value, ',')) {
                int32_t v = 0;
                if (!ParseInt(piece, v, "bonus=", reason_)) return Error(no);
                wave_.Bonus.push_back(v);
            }
            return true;
        }
        if (StartsWith(line, "time=")) {
            return ParseFloat(Value(line, "time="), wave_.Time, "time=", reason_) || Error(no);
        }
        if (StartsWith(line, "speed=")) {
            return ParseFloat(Value(line, "speed="), wave_.Speed, "speed=", reason_) || Error(no);
        }
        if (StartsWith(line, "rotation=")) {
            // Only the exact text "true" turns it on; another value turns it off without an error.
            wave_.rotation = Value(line, "rotation=") == "true";
            return true;
        }
        if (StartsWith(line, "start=")) {
            const std::string value = Value(line, "start=");
            const auto pieces = Split(value, ',');
            // The first two numbers are the point; anything after them is not read.
            if (pieces.size() < 2) {
                reason_ = "start=: needs two numbers x,y, got " + Quote(value);
                return Error(no);
            }
            // Read into locals first, so posStart changes only when both numbers are valid.
            float x = 0, y = 0;
            if (!ParseFloat(pieces[0], x, "start=", reason_) ||
                !ParseFloat(pieces[1], y, "start=", reason_)) {
                return Error(no);
            }
            wave_.posStart = engine::Vec3{x, y, 0};
            return true;
        }
        if (StartsWith(line, "type=")) {
            waveLines_.type = no;
            return ParseInt(Value(line, "type="), wave_.TypeSort, "type=", reason_) || Error(no);
        }
        if (StartsWith(line, "loop=")) {
            // The key alone switches looping on, whatever its value. A value other than "true" is
            // noted with its line instead of failing the map.
            if (std::string value = Value(line, "loop="); value != "true")
                waveLines_.loopOddValues.emplace_back(no, std::move(value));
            wave_.Loop = true;
            return true;
        }
        if (StartsWith(line, "path=")) {
            waveLines_.path = no;
            const std::string value = Value(line, "path=");
            wave_.namePath.clear();
            // The list ends up with at least two names: "path=a,b" gives "a" and "b", "path=a"
            // gives "a" and an empty one. Blanks around an inner comma stay part of the names.
            if (value.find(',') != std::string::npos) {
                for (std::string_view piece : Split(value, ',')) wave_.namePath.emplace_back(piece);
            } else {
                wave_.namePath = {value, ""};
            }
            return true;
        }
        const std::string_view trimmed = Trim(line);
        if (StartsWith(trimmed, "[")) return Row(trimmed, no) || Error(no);
        --waveLines_.settings;
        return true;  // any other line is ignored
    }

    // For failures whose text a helper has left in reason_; the text is moved out, so each failure
    // must fill it anew.
    bool Error(int line) { return Error(line, std::move(reason_)); }

    // The line with every occurrence of its key removed, then trimmed.
    static std::string Value(std::string_view line, std::string_view key) {
        // A doubled key does no harm: "speed=speed=2" gives "2". The result is a copy, so it
        // cannot be used to find a line number.
        return std::string(Trim(RemoveAll(line, key)));
    }

    // "[x,y][x,y]..." directly after the key.
    bool Points(std::string_view rest, std::string_view key, std::vector<engine::Vec3>& out) {
        rest = TrimRight(rest);
        const std::string form = std::string(key) + ": write the points as [x,y][x,y]... right after the key";
        if (rest.empty() || rest[0] != '[') {
            reason_ = form + ", got " + Quote(rest);
            return false;
        }
        out.clear();
        // Dropping the first '[' and all ']' leaves '[' as the separator: "[1,2][3,4]" becomes
        // "1,2[3,4" and splits into "1,2" and "3,4".
        const std::string flat = RemoveChar(rest.substr(1), ']');
        for (std::string_view point : Split(flat, '[')) {
            const auto xy = Split(point, ',');
            // A point must have exactly two numbers, unlike start= and grid cells, where extra
            // ones are passed over. A stray '[' at the end gives an empty piece and fails here.
            if (xy.size() != 2) {
                reason_ = form + "; " + Quote(point) + " is not one x,y pair";
                return false;
            }
            float x = 0, y = 0;
            if (!ParseFloat(xy[0], x, key, reason_) || !ParseFloat(xy[1], y, key, reason_)) return false;
            out.emplace_back(x, y, 0.0f);
        }
        return true;
    }

    // One grid row: "[Type,Health,dx,dy,Delay,Speed,Arrow]" per cell.
    bool Row(std::string_view trimmed, int no) {
        // Flattened the same way as a point list, with one piece per cell.
        const std::string flat = RemoveChar(trimmed.substr(1), ']');
        std::vector<InfoEnemy> row;
        for (std::string_view cell : Split(flat, '[')) {
            // Seven numbers make a cell; anything after the seventh is not read.
            const auto n = Split(cell, ',');
            if (n.size() < 7) {
                reason_ = "grid cell " + Quote(cell) + " has " + std::to_string(n.size()) +
                          (n.size() == 1 ? " number" : " numbers") +
                          "; a cell is [Type,Health,dx,dy,Delay,Speed,Arrow]";
                return false;
            }
            InfoEnemy e;
            int32_t type = 0;
            int32_t arrow = 0;
            if (!ParseInt(n[0], type, "grid cell Type", reason_) ||
                !ParseInt(n[1], e.Health, "grid cell Health", reason_) ||
                !ParseInt(n[2], e.dx, "grid cell dx", reason_) ||
                !ParseInt(n[3], e.dy, "grid cell dy", reason_) ||
                !ParseFloat(n[4], e.Delay, "grid cell Delay", reason_) ||
                !ParseFloat(n[5], e.Speed, "grid cell Speed", reason_) ||
                !ParseInt(n[6], arrow, "grid cell Arrow", reason_)) {
                return false;
            }
            // The number is not checked against the known kinds here, so code that reads Type must
            // expect others.
            e.Type = static_cast<TypeEnemy>(type);
            // Reduced to two values: 1 stays 1, and everything else, 0 included, becomes -1.
            e.Arrow = arrow == 1 ? 1 : -1;
            // Raised to the largest dx seen, not to a number of columns: cells with dx 0 to 6 ask
            // for a width of 6.
            wave_.Width = std::max(wave_.Width, e.dx);
            row.push_back(e);
        }
        // The total runs over all rows of the wave, so the limit applies to the wave and the error
        // names the row that passed it.
        wave_.Count += static_cast<int32_t>(row.size());
        if (wave_.Count > kMaxEnemiesPerWave) {
            reason_ = "this row brings the wave to " + std::to_string(wave_.Count) +
                      " enemies; a wave holds at most " + std::to_string(kMaxEnemiesPerWave) +
                      " (split it into more waves)";
            return false;
        }
        // The row and its line number are stored together and only after all checks, so rows[i] is
        // the source line of Grid[i].
        wave_.Grid.push_back(std::move(row));
        waveLines_.rows.push_back(no);
        return true;
    }

    std::string_view text_;
    // May be null, in which case no source lines are handed out.
    MapLines* lines_;
    LineCounter counter_;
    ParsedMap map_;
    InfoMap wave_;
    WaveLines waveLines_;
    // Filled by the helpers on failure and moved into error_ once the line number is known.
    std::string reason_;
    std::optional<MapError> error_;
};

}  // namespace

MapParseResult ParseMap(std::string_view text, MapLines* lines) {
    // Cleared first, so nothing from an earlier parse remains. After a failed parse it holds only
    // the sections read before the error.
    if (lines) *lines = MapLines{};
    return Parser(text, lines).Run();
}

}  // namespace game
