#pragma once
// An image carousel: a strip of slides that moves one slide to the left every
// two seconds (1 s still, 1 s sliding), page dots that mark the slide shown,
// and an information strip that slides in from its authored place again and
// again. The strip holds the slides `dis` apart with a copy of the first one
// after the last, so the jump back to the start after the last slide is not
// seen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

namespace game {

class Slide final : public engine::Component {
  public:
    static constexpr float kStaySeconds = 1;
    static constexpr float kSlideSeconds = 1;
    static constexpr float kInfoSeconds = 3;

    // The slides' pictures; only their number is used.
    std::vector<std::string> sprites;
    // The strip that holds the slide pictures side by side, at local (0, 0, 0) when authored.
    engine::Handle<engine::GameObject> trnList;
    // The row of page dots: its children, each with an image.
    engine::Handle<engine::GameObject> trnDot;
    // The information strip.
    engine::Handle<engine::GameObject> imgInfo;
    // World position of the strip when the carousel starts.
    engine::Vec3 pos{};
    // Distance between two slides along x, world units.
    float dis = 0;
    int32_t count = 0;
    // Slide shown, 0-based.
    int32_t index = 0;
    // [0] other pages, [1] the current page.
    std::array<std::string, 2> spriteDots;

    void Start() override;
    // One step: wait, slide to the next picture, mark its dot, run again.
    void Move();

  private:
    void ShowDots();
};

}  // namespace game
