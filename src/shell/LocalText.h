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

    void Awake() override { Refresh(); }
    // Sets the Text on this object to the key's text now.
    void Refresh();
};

}  // namespace game
