/*
 * Maps Key values to player-facing names and back through one table indexed by the enum value.
 * KeyName reads the entry directly, while KeyFromName scans from the start and casts the matching
 * index back to a Key, so inserting or moving a key means changing both lists at the same place.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// In the order of Key.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "A",     "B",         "C",        "D",      "E",        "F",        "G",         "H",         "I",
    "J",     "K",         "L",        "M",      "N",        "O",        "P",         "Q",         "R",
    "S",     "T",         "U",        "V",      "W",        "X",        "Y",         "Z",         "0",
    "1",     "2",         "3",        "4",      "5",        "6",        "7",         "8",         "9",
    "Left",  "Right",     "Up",       "Down",   "Space",    "Escape",   "Enter",     "Backspace", "Tab",
    "Shift", "Control",   "Alt",      "F1",     "F2",       "F3",       "F4",        "F5",        "F6",
    "F7",    "F8",        "F9",       "F10",    "F11",      "F12",      "Pad A",     "Pad B",     "Pad X",
    "Pad Y", "Pad Start", "Pad Back", "Pad Up", "Pad Down", "Pad Left", "Pad Right", "Plus",      "Minus",
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative char values, so each byte goes through unsigned char
    // first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Key::Count, the value an InputEvent starts with, gives an empty name instead of an index past
// the table.
std::string_view KeyName(Key k) {
    return k < Key::Count ? kNames[static_cast<size_t>(k)] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameName(kNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
