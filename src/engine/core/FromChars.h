#pragma once
// std::from_chars for floating point, also where the C++ library has none (the
// browser build's). Same contract: no leading space or '+', the longest number at
// `first`, errc::invalid_argument when there is none, errc::result_out_of_range
// when it does not fit.

#include <charconv>

namespace engine {

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

}  // namespace engine
