#pragma once
// How deeply a JSON text nests, found without parsing it: a file nested deeper than any of ours
// is refused before a recursive step (printing, comparing) could run out of stack.

#include <cstddef>
#include <string_view>

namespace engine {

// The files the game reads nest a few levels; this leaves ample room.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in text, brackets inside strings not counted.
std::size_t JsonDepth(std::string_view text);

}  // namespace engine
