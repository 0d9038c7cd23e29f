#pragma once
// Small builders of UI objects shared by the scene's screens and panels.
// Positions are anchored positions in canvas pixels (y up); anchor and pivot
// default to the centre, where the anchored position is the local position.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The menus' text colours.
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{1, 0.86f, 0.3f, 1};
inline constexpr engine::Color kSky{0.62f, 0.86f, 1, 1};
inline constexpr engine::Color kRed{1, 0.42f, 0.38f, 1};
inline constexpr engine::Color kDim{0.55f, 0.62f, 0.8f, 1};

// The reference canvas: a full-screen UI object's size.
inline constexpr engine::Vec2 kCanvasSize{engine::Camera::kCanvasWidth, engine::Camera::kCanvasHeight};

// A label's words: a text as it stands ("500", a player's pack name) or, made with Key, the key of
// a text in the language files, which then follows a change of language.
struct UiWords {
    UiWords(std::string_view t) : text(t) {}
    UiWords(const char* t) : text(t) {}
    UiWords(const std::string& t) : text(t) {}
    std::string_view text;
    bool isKey = false;
};
inline UiWords Key(std::string_view key) {
    UiWords words(key);
    words.isKey = true;
    return words;
}

// An object with a rectangle of `size` under `parent`.
engine::GameObject* UiRect(engine::World& w, engine::GameObject* parent, const char* name, engine::Vec2 size,
                           engine::Vec2 pos = {}, engine::Vec2 anchor = {0.5f, 0.5f},
                           engine::Vec2 pivot = {0.5f, 0.5f});

// A sprite that keeps its proportions and lets presses through.
engine::Image* UiPicture(engine::World& w, engine::GameObject* parent, const char* name,
                         std::string_view sprite, engine::Vec2 size, engine::Vec2 pos,
                         engine::Vec2 anchor = {0.5f, 0.5f});

// Plain text that lets presses through.
engine::Text* UiText(engine::World& w, engine::GameObject* parent, const char* name, UiWords text,
                     int fontSize, engine::Vec2 size, engine::Vec2 pos = {},
                     engine::Color c = engine::Color{1, 1, 1, 1}, engine::Vec2 anchor = {0.5f, 0.5f});

// UiText in bold, aligned in its rectangle.
engine::Text* UiLabel(engine::World& w, engine::GameObject* parent, const char* name, UiWords text,
                      int fontSize, engine::Vec2 size, engine::Vec2 pos,
                      engine::Color c = engine::Color{1, 1, 1, 1},
                      engine::TextAlign align = engine::TextAlign::Center,
                      engine::Vec2 anchor = {0.5f, 0.5f});

// The purse: a capsule with the coin icon and the number of coins, whose text is returned (a
// coin display fills it).
engine::Text* UiPurse(engine::World& w, engine::GameObject* parent, engine::Vec2 pos,
                      engine::Vec2 anchor = {0.5f, 0.5f});

// A button drawn with `sprite` (its own image, which takes the presses), without listeners.
engine::Button* UiButton(engine::World& w, engine::GameObject* parent, const char* name,
                         std::string_view sprite, engine::Vec2 size, engine::Vec2 pos);

// A button's action: gets the button's own object.
using UiAction = std::function<void(engine::GameObject*)>;

// Adds `action` as the button's listener.
engine::Button* UiBind(engine::Button* b, UiAction action);

// An action that calls `fn` on `owner` while it lives.
template <typename P>
UiAction UiCall(P* owner, void (P::*fn)(engine::GameObject*)) {
    engine::Handle<P> h(owner);
    return [h, fn](engine::GameObject* button) {
        if (P* p = h.get()) (p->*fn)(button);
    };
}

// A round icon button of `size` with a caption under it (beside the button, under `parent`) in a
// box of `captionSize`: buttons in a row are kept from crowding each other's captions.
engine::Button* UiRoundButton(engine::World& w, engine::GameObject* parent, const char* name,
                              std::string_view icon, UiWords caption, engine::Vec2 pos, UiAction action,
                              engine::Vec2 size = {124, 124}, engine::Vec2 captionSize = {200, 34});

// A wide button of `size` with an optional icon left of its label.
engine::Button* UiWideButton(engine::World& w, engine::GameObject* parent, const char* name,
                             std::string_view icon, UiWords label, engine::Vec2 pos, UiAction action,
                             engine::Vec2 size = {380, 110});

}  // namespace game
