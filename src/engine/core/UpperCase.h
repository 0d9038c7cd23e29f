#pragma once
// Upper case for UTF-8 text: ASCII, the Latin letters of Western and Central European languages
// (é → É, œ → Œ, ł → Ł, ß → SS), Greek and Cyrillic. Other characters, and bytes that are not
// UTF-8, are kept as they are.

#include <string>
#include <string_view>

namespace engine {

std::string UpperCase(std::string_view utf8);

}  // namespace engine
