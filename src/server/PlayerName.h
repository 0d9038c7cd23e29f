#pragma once
// The check of a display name on the boards: 3 to 16 characters of letters,
// digits, spaces and - _ . (no space at either end, no two in a row), and none
// of a small list of words that would mislead or offend.

#include <string>
#include <string_view>

namespace server {

inline constexpr size_t kMinNameLength = 3;
inline constexpr size_t kMaxNameLength = 16;

// Empty when `name` may stand on a board; else why not, in a sentence.
std::string NameProblem(std::string_view name);

}  // namespace server
