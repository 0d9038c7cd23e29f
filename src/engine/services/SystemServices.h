#pragma once
// What the game asks of the system: open an address in the browser, share a
// plain-text message, and which platform runs. This base class is the
// headless one: it logs and keeps each request (tests read them). The
// desktop front end installs its own (SdlSystemServices).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class RuntimePlatform {
    Headless,  // tests, tools, --headless
    Desktop,   // the SDL window
    Phone,
};

class SystemServices {
  public:
    SystemServices() = default;
    virtual ~SystemServices() = default;
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    // The world's services, creating headless ones on first use when none are set.
    static SystemServices& Of(World& w);

    // Opens `url` in the system's browser. Failures are logged, never reported.
    virtual void OpenURL(std::string_view url);
    // Offers a plain-text message to the system's sharing (the desktop copies it to the
    // clipboard).
    virtual void ShareText(std::string_view text);
    virtual RuntimePlatform platform() const { return RuntimePlatform::Headless; }
    // Asks the front end to end the game, as the window's close button does. Headless runs
    // only note it (quitRequested); they end by their own bounds.
    virtual void Quit();
    bool quitRequested() const { return quitRequested_; }

    // The display, where the front end has one to set (the desktop window): fullscreen or a
    // window, and frames in step with the display or paced by the game. Elsewhere the requests
    // are only kept.
    virtual bool hasDisplayOptions() const { return false; }
    virtual bool fullscreen() const { return fullscreen_; }
    virtual void SetFullscreen(bool on) { fullscreen_ = on; }
    virtual bool vsync() const { return vsync_; }
    virtual void SetVsync(bool on) { vsync_ = on; }
    // The system's first preferred language as a locale name ("fr_CA", "es-419"); empty when
    // unknown, as in a headless run, which so plays in English unless told otherwise.
    virtual std::string preferredLocale() const { return {}; }
    // "headless", "desktop", "phone".
    const char* platformName() const;

    // Every request so far, oldest first.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<std::string>& sharedTexts() const { return sharedTexts_; }

  protected:
    void Record(std::vector<std::string>& list, std::string_view s) { list.emplace_back(s); }
    std::vector<std::string> openedUrls_;
    std::vector<std::string> sharedTexts_;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
};

}  // namespace engine
