#include "server/PlayerName.h"

#include <cctype>

namespace server {

namespace {

// Names that pass for the game's own, and a few words no board should show; matched anywhere
// in the name, ignoring case and the characters between letters.
constexpr std::string_view kDenied[] = {"admin", "moderator", "eggstorm", "official", "server", "fuck",
                                        "shit",  "cunt",      "nigger",   "faggot",   "nazi",   "hitler"};

bool Allowed(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string NameProblem(std::string_view name) {
    if (name.size() < kMinNameLength || name.size() > kMaxNameLength)
        return "the name must be " + std::to_string(kMinNameLength) + " to " +
               std::to_string(kMaxNameLength) + " characters long";
    for (char c : name)
        if (!Allowed(c)) return "the name may hold only letters, digits, spaces and - _ .";
    if (name.front() == ' ' || name.back() == ' ') return "the name may not start or end with a space";
    if (name.find("  ") != std::string_view::npos) return "the name may not hold two spaces in a row";
    std::string letters;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : kDenied)
        if (letters.find(word) != std::string::npos) return "that name is not allowed";
    return {};
}

}  // namespace server
