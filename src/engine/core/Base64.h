#pragma once
// Standard base64 (with padding), for binary files inside JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// Nothing for text that is not base64.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace engine
