#pragma once
// Something shown over the whole screen with input of its own (an advertisement): while it
// covers the screen, the screens' key navigation stands still. A world service.

namespace engine {

class World;

class ScreenCover {
  public:
    virtual ~ScreenCover() = default;
    // The world's cover; nullptr when it has none.
    static const ScreenCover* Of(const World& w);
    virtual bool IsCovering() const = 0;
};

}  // namespace engine
