#pragma once
// Small builders of UI objects shared by the scene's screens and panels.
// Positions are anchored positions in canvas pixels (y up); anchor and pivot
// default to the centre, where the anchored position is the local position.

#include <string_view>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Vec3.h"
#include "platform/World.h"

namespace game {

// The reference canvas: a full-screen UI object's size.
inline constexpr engine::Vec2 kCanvasSize{engine::Camera::kCanvasWidth, engine::Camera::kCanvasHeight};

// An object with a rectangle of `size` under `parent`.
engine::GameObject* UiRect(engine::World& w, engine::GameObject* parent, const char* name, engine::Vec2 size,
                           engine::Vec2 pos = {}, engine::Vec2 anchor = {0.5f, 0.5f},
                           engine::Vec2 pivot = {0.5f, 0.5f});

// A sprite that keeps its proportions and lets presses through.
engine::Image* UiPicture(engine::World& w, engine::GameObject* parent, const char* name,
                         std::string_view sprite, engine::Vec2 size, engine::Vec2 pos,
                         engine::Vec2 anchor = {0.5f, 0.5f});

// Plain text that lets presses through.
engine::Text* UiText(engine::World& w, engine::GameObject* parent, const char* name, std::string_view text,
                     int fontSize, engine::Vec2 size, engine::Vec2 pos = {},
                     engine::Color c = engine::Color{1, 1, 1, 1}, engine::Vec2 anchor = {0.5f, 0.5f});

// UiText in bold, aligned in its rectangle.
engine::Text* UiLabel(engine::World& w, engine::GameObject* parent, const char* name, std::string_view text,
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

}  // namespace game
