#pragma once
// System services of the desktop: the browser through SDL_OpenURL, sharing
// as a copy to the clipboard.

#include <functional>

#include "engine/services/SystemServices.h"

namespace engine {

class SdlSystemServices final : public SystemServices {
  public:
    void OpenURL(std::string_view url) override;
    void ShareText(std::string_view text) override;
    // Posts SDL's quit event: the main loop ends as for the window's close button.
    void Quit() override;
    // In the browser: a phone when the main pointer is a finger.
    RuntimePlatform platform() const override;
    std::string preferredLocale() const override;

    // The window's display options, through the front end that owns the window.
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen, setVsync;
    bool hasDisplayOptions() const override { return static_cast<bool>(setFullscreen); }
    bool fullscreen() const override { return isFullscreen ? isFullscreen() : fullscreen_; }
    void SetFullscreen(bool on) override;
    void SetVsync(bool on) override;
};

}  // namespace engine
