#pragma once
// Text resources by path relative to the asset folder: "Maps/Map3" reads Maps/Map3.txt.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystemPaths.h"

namespace engine {

class TextResources final {
  public:
    explicit TextResources(std::filesystem::path root = AssetDir());

    // The text of "<path>.txt", else of "<path>", without a leading UTF-8 byte-order mark.
    // nullopt, with the reason in the log, for a missing file and for a path that could
    // leave the asset folder: absolute, with "..", a backslash or a NUL, or resolving
    // (through links) outside the root.
    std::optional<std::string> LoadText(std::string_view path) const;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace engine
