#pragma once
// Text resources by path relative to the asset folder: "Maps/Map3" reads Maps/Map3.txt.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileSystemPaths.h"

namespace engine {

class TextResources final {
  public:
    explicit TextResources(std::filesystem::path root = AssetDir());

    // The text of "<path>.txt", else of "<path>", without a leading UTF-8 byte-order mark.
    // nullopt, with the reason in the log, for a missing file and for a path that could
    // leave the asset folder: absolute, with "..", a backslash or a NUL, or resolving
    // (through links) outside the root.
    // A file over maxBytes is refused before it is read, with its size in the log.
    std::optional<std::string> LoadText(std::string_view path,
                                        std::uintmax_t maxBytes = kDefaultMaxBytes) const;

    static constexpr std::uintmax_t kDefaultMaxBytes = 4 * 1024 * 1024;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace engine
