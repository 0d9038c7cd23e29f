#pragma once
// A line of UI text drawn inside the object's rectangle. The front end
// rasterises it again only when `revision()` changes (text, size, bold);
// colour changes are applied at draw time.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

class Text final : public Graphic {
  public:
    Text() = default;
    explicit Text(std::string_view text, int fontSize = 32, const Color& c = {})
        : Graphic(c), text_(text), fontSize_(fontSize) {}

    const std::string& text() const { return text_; }
    // No change, no new revision.
    void SetText(std::string_view t);
    // Pixels of the reference canvas (at least 1).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int px);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    // A text too long for its rectangle is drawn smaller, down to this share of its size; below
    // that it overflows (the language files' check fails on it).
    static constexpr float kMinFontScale = 0.75f;
    // Horizontal placement in the rectangle; lines are centred vertically.
    TextAlign alignment = TextAlign::Center;

    // Goes up by one at every change that needs a new rasterisation.
    uint32_t revision() const { return revision_; }

  private:
    std::string text_;
    int fontSize_ = 32;
    bool bold_ = false;
    uint32_t revision_ = 1;
};

}  // namespace engine
