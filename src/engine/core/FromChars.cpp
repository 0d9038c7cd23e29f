/*
 * Converts text to float or double under the contract of std::from_chars. Native builds pass
 * straight through to the library. The Emscripten branch finds the end of the number itself and
 * gives only that stretch to strtof or strtod, which on their own would also accept leading
 * spaces, a '+' or hexadecimal.
 */
#include "engine/core/FromChars.h"

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#endif

namespace engine {

#if !defined(__EMSCRIPTEN__)

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

#else

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Setting bit 0x20 lowers ASCII letters, so word must be given in lower case. Text that ends
// before the word does is no match.
bool Lower(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// End of the longest number at `first` in the given format, or `first` when there is none.
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // Tried before "inf", which would otherwise match first and leave "inity" unread.
    if (Lower(p, last, "infinity")) return p + 8;
    if (Lower(p, last, "inf") || Lower(p, last, "nan")) return p + 3;
    const char* digits = p;
    while (p != last && IsDigit(*p)) ++p;
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-" are
    // not.
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* frac = ++p;
        while (p != last && IsDigit(*p)) ++p;
        any = any || p != frac;
    }
    if (!any) return first;
    if ((format & std::chars_format::scientific) == std::chars_format::scientific && p != last &&
        (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* exp = e;
        while (e != last && IsDigit(*e)) ++e;
        // The exponent counts only with a digit in it: of "2e+" just "2" is taken, and the rest is
        // left to the caller.
        if (e != exp) p = e;
    }
    return p;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format format) {
    const char* end = NumberEnd(first, last, format);
    if (end == first) return {first, std::errc::invalid_argument};
    // The C functions need a terminated string, which the range from first to last need not be.
    const std::string text(first, end);
    // They set errno only on failure, so an old ERANGE would be taken for theirs.
    errno = 0;
    char* stop = nullptr;
    const T v = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                           : static_cast<T>(std::strtod(text.c_str(), &stop));
    // ERANGE can also come with a tiny but nonzero result, which is kept. "1e50" as a float
    // becomes infinity and is refused with value untouched, while a written "inf" sets no ERANGE
    // and passes.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc{}};
}

}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format) {
    return Parse(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
    return Parse(first, last, value, format);
}

#endif

}  // namespace engine
