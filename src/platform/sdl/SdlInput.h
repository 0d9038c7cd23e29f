#pragma once
// Turns SDL events into Input feeds: the left mouse button as one finger,
// touch fingers (SDL's finger ids mapped to small ids), keys and window
// focus. Positions are converted from window points to canvas pixels with
// the camera and the window's pixel density.

#include <SDL.h>

#include <array>
#include <optional>

#include "platform/Key.h"

namespace engine {

class Camera;
class Input;

class SdlInput final {
  public:
    static constexpr int kMaxFingers = 10;

    // The engine key for an SDL key, or nothing for keys the game does not read.
    static std::optional<Key> KeyFromSdl(SDL_Keycode key);

    // Feeds `e` to `input`. `pixelRatio` is window pixels per window point (HiDPI).
    void Handle(const SDL_Event& e, Input& input, const Camera& camera, float pixelRatio);

  private:
    int FingerSlot(SDL_FingerID finger, bool claim);
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> used_{};
    bool mouseDown_ = false;
};

}  // namespace engine
