#pragma once
// Keeps the Text beside it showing the text of `key` in the world's language: set when it wakes
// and again whenever SwitchLanguage changes the language.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class LocalText final : public engine::Component {
  public:
    LocalText() = default;
    explicit LocalText(std::string_view k) : key(k) {}

    std::string key;
    // Set: `key` is an English text, each of whose lines shows as the text of linePrefix + line
    // where the language files have one, else as written (the Credits page's blocks).
    std::string linePrefix;

    void Awake() override { Refresh(); }
    // Sets the Text on this object to the key's text now.
    void Refresh();
};

}  // namespace game
