#pragma once
// Turns SDL events into Input feeds: the left mouse button as one finger,
// touch fingers (SDL's finger ids mapped to small ids), keys, window focus,
// and game controllers through SDL's game-controller API (opened as they are
// plugged in; the last one unplugged releases what it held). Positions are converted from window points to
// canvas pixels with the camera and the window's pixel density.

#include <SDL.h>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/input/Key.h"

namespace engine {

class Camera;
class Input;

class SdlInput final {
  public:
    static constexpr int kMaxFingers = 10;

    // The engine key for an SDL key, or nothing for keys the game does not read.
    static std::optional<Key> KeyFromSdl(SDL_Keycode key);
    // The engine key for a key event: W, A, S and D by their place on the keyboard (the ship's
    // steering block, whatever the layout), every other key as its keycode says.
    static std::optional<Key> KeyFromSdl(const SDL_Keysym& key);

    // The stick's dead zone by default, a share of its travel.
    static constexpr float kStickDeadZone = 0.25f;

    // The pad key for an SDL controller button, or nothing for buttons the game does not read.
    static std::optional<Key> KeyFromSdlButton(Uint8 button);

    // Adds the controller mappings of `file` (SDL's gamecontrollerdb.txt format) to SDL's own,
    // when it is there; returns how many were read (-1: the file could not be read). Controllers
    // opened later use them.
    static int AddControllerMappings(const std::filesystem::path& file);

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feeds `e` to `input`. `pixelRatio` is window pixels per window point (HiDPI).
    void Handle(const SDL_Event& e, Input& input, const Camera& camera, float pixelRatio);
    // Stick travel below this share reads as centred (0..0.9).
    void SetStickDeadZone(float share) { deadZone_ = share; }
    // Controllers open now.
    size_t controllerCount() const { return pads_.size(); }
    // Before SDL shuts down.
    void CloseControllers();

  private:
    void HandlePad(const SDL_Event& e, Input& input);
    void ReleasePad(Input& input);
    int FingerSlot(SDL_FingerID finger, bool claim);
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> used_{};
    bool mouseDown_ = false;
    std::vector<SDL_GameController*> pads_;
    std::array<bool, kKeyCount> padHeld_{};
    Vec2 stick_{};
    float deadZone_ = kStickDeadZone;
};

}  // namespace engine
