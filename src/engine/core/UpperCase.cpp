#include "engine/core/UpperCase.h"

#include <cstdint>
#include <utility>

namespace engine {
namespace {

// The upper-case letter of code point `c`; `c` itself when it has none here.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;  // à..þ, not ÷
    if (c == 0xFF) return 0x178;                                 // ÿ
    // Latin Extended-A: pairs upper, lower; the two runs that start on an odd code point.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
        return (c % 2 == 1) ? c - 1 : c;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek α..ω, not final ς
    if (c == 0x3C2) return 0x3A3;                                 // ς
    if (c == 0x3AC) return 0x386;                                 // ά
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;                // έ ή ί
    if (c == 0x3CC) return 0x38C;                                 // ό
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;                // ύ ώ
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;                // ѐ..џ
    return c;
}

void Put(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code point at `i` and its length in bytes; length 0 when the bytes there are not UTF-8.
std::pair<char32_t, size_t> Decode(std::string_view s, size_t i) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {0, 0};
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
        const auto t = static_cast<uint8_t>(s[i + k]);
        if ((t >> 6) != 0x2) return {0, 0};
        c = (c << 6) | (t & 0x3F);
    }
    return {c, n};
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto [c, n] = Decode(utf8, i);
        if (n == 0) {  // not UTF-8: the byte as it is
            out.push_back(utf8[i++]);
            continue;
        }
        if (c == 0xDF) {
            out += "SS";  // ß
        } else {
            Put(out, Upper(c));
        }
        i += n;
    }
    return out;
}

}  // namespace engine
