#pragma once
// The desktop front end: one resizable portrait window showing the 720 x 1280
// reference canvas letterboxed (HiDPI-aware, F11 for desktop fullscreen), the
// sprites rasterised from SVG, the UI fonts, mixer sound, and the main loop
// that feeds input, steps the World by the real frame time and draws it.
//
// Use: construct (opens everything; throws on failure), Attach the World
// before building the scene (so that its sounds and services are the
// desktop's), Run, Detach. RunSdl does all of it.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frontends/sdl/SdlInput.h"

namespace engine {

class Fonts;
class KeyValueStore;
class SdlAudioDevice;
class SdlRenderer;
class SvgAtlas;
class ReplayPlayer;
class SdlApp;
class World;

struct SdlOptions {
    // Start in desktop fullscreen (F11 toggles either way); with windowStore, the layout the
    // window was left in is remembered (key "fullscreen") and used when `layoutGiven` is false.
    bool fullscreen = false;
    bool layoutGiven = false;
    // Controller mappings in SDL's format, read when the file is there (the player's own pads).
    std::filesystem::path controllerMappings;
    // A controller stick's dead zone, a share of its travel.
    float stickDeadZone = 0.25f;
    // Present in step with the display; without a renderer that can, frames are paced to the
    // display's rate instead.
    bool vsync = true;
    // No sound device: sources play silently (as they do on a machine without one).
    bool mute = false;
    // Use SDL's software renderer even when a hardware one is available.
    bool softwareRenderer = false;
    // Every frame advances exactly 1/60 s, whatever the real frame time (screenshots imply it).
    bool fixedStep = false;
    // Quit after this many frames when above 0.
    int frames = 0;
    // With `frames`: render that many frames off screen, silently and with fixed steps, write
    // this PNG file of the canvas and quit.
    std::string screenshot;
    // Size of the screenshot in reference canvases (1: 720 x 1280 pixels).
    float screenshotScale = 1.f;
    // Empty: AssetDir() / "sprites".
    std::filesystem::path spriteDir;
    // Rasterised sprites kept between runs; empty: none kept.
    std::filesystem::path spriteCacheDir;
    // Empty: the system's font folders.
    std::filesystem::path fontDir;
    // Where the window size is remembered (keys "windowWidth", "windowHeight", in window points);
    // nullptr: not remembered. Not owned.
    KeyValueStore* windowStore = nullptr;
    std::string title = "Eggstorm";
    // Keep the window hidden (benchmarks; screenshots hide it anyway).
    bool hiddenWindow = false;
    // Plays this replay instead of the live input and the clock (not owned): Space or P pauses,
    // 1, 2 and 4 set the speed; the window's title says where the replay is.
    ReplayPlayer* replay = nullptr;
    // Called once, right after the first frame has been drawn (start-up figures).
    std::function<void()> onFirstFrame;
    // Called once when the player ends the game (window closed or the game's Quit), before the
    // front end closes: what must be saved is saved here.
    std::function<void()> onQuit;
    // When set, the first frame is the first one drawn once it says the screen is complete.
    std::function<bool()> firstFrameReady;
    // Work that may wait until the first frame is shown: called once a frame from then on,
    // until it returns false (nothing left). Sprites not yet drawn are rasterised after it.
    std::function<bool()> laterWork;
    // Once every sprite is rasterised at the window's scale, the sprite cache keeps those pictures
    // and, of other sizes and old art, the newest that fit in spriteCacheSpareBytes (otherwise
    // they pile up with every window size and art change).
    bool pruneSpriteCache = false;
    uintmax_t spriteCacheSpareBytes = 0;
    // Asked after each frame: another world to go on with, or nullptr. It is built by the
    // callback, which calls the app's Attach on it before building its scene (and SetReplay when
    // it plays one); the old world is the callback's to end (it is not drawn or stepped again).
    std::function<World*(SdlApp& app)> nextWorld;
};

class SdlApp final {
  public:
    static constexpr float kFixedStep = 1.f / 60.f;
    // Default window height as a share of the display's usable height.
    static constexpr float kDefaultHeightShare = 0.85f;
    // Milliseconds of each frame spent rasterising sprites not yet drawn (at least one sprite).
    static constexpr double kRasteriseMsPerFrame = 4.0;

    // Opens the window, the renderer, the fonts and the sprites. Throws std::runtime_error saying
    // what is missing (no display, a font, a sprite file).
    explicit SdlApp(SdlOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Installs the desktop's services in `w`: the audio device (mixer, or silent), system
    // services, Input and the camera's window size. Call before building the scene.
    void Attach(World& w);
    // Puts headless audio and system services back, so that `w` can outlive this front end.
    void Detach(World& w);

    // Main loop until the window closes (or the frame count is reached). Returns the exit status:
    // 0, or 1 after an error (logged).
    int Run(World& w);

    // One frame of drawing (into the screenshot target in screenshot runs), presented.
    void RenderFrame(World& w);
    // Writes the screenshot target as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);

    // The world the main loop steps now (the one Run began with, or the last nextWorld).
    World* current() const { return world_; }
    // Plays this replay (not owned; nullptr: live input) from the next frame, from its start.
    void SetReplay(ReplayPlayer* replay);
    // The player left the replay: Escape, or a press once it ended.
    bool replayLeft() const { return replayLeft_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SvgAtlas& atlas() { return *atlas_; }
    Fonts& fonts() { return *fonts_; }
    SdlRenderer& drawer() { return *drawer_; }
    bool softwareRendering() const { return software_; }
    // Window pixels per window point.
    float pixelRatio() const { return pixelRatio_; }

  private:
    void CreateWindowAndRenderer();
    // The game's icon (icon.svg of the assets) on the window; without it, SDL's own.
    void SetWindowIcon();
    // Frees what the constructor made, in order, and shuts SDL down.
    void Close();
    void UpdateWindowSize(World& w);
    void ToggleFullscreen(World& w);
    // Presents in step with the display or not, from now on.
    void SetVsync(bool on);
    void SaveWindowSize();
    // One pass of the main loop: events, a step of the world, drawing. False when the loop ends
    // (window closed, frame count reached, error).
    bool Frame(World& w);
    // Goes on with options_.nextWorld's world when it gives one.
    void SwitchWorld();
    // The windowed size and place before fullscreen, put back when it ends.
    SDL_Rect windowed_{0, 0, 0, 0};
    // The player ended the game (window closed or the game's Quit).
    bool quit_ = false;
    // Replay playback.
    void HandleReplayKey(const SDL_Event& e);
    void StepReplay(World& w, float real);
    bool replayPaused_ = false;
    bool replayLeft_ = false;
    int replaySpeed_ = 1;
    double replayBudget_ = 0;
    std::string replayTitle_;
    bool screenshotRun() const { return !options_.screenshot.empty(); }

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // screenshot runs draw here
    // Screenshot frames drawn, and how often the driver is made to finish them (see RenderFrame).
    int targetFrames_ = 0;
    static constexpr int kFramesPerFinish = 60;
    bool software_ = false;
    bool vsync_ = false;
    float pixelRatio_ = 1.f;
    int refreshRate_ = 60;
    // Frames a second when the game paces itself without vsync.
    static constexpr double kPacedRate = 60.0;
    // When the next paced frame is due (performance counter).
    Uint64 nextFrame_ = 0;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<SvgAtlas> atlas_;
    std::unique_ptr<SdlRenderer> drawer_;
    std::shared_ptr<SdlAudioDevice> audio_;
    SdlInput input_;
    Uint64 last_ = 0;  // performance counter at the last step
    int frame_ = 0;
    bool firstShown_ = false;  // the first frame was reported
    bool laterDone_ = false;   // laterWork has nothing left
    bool pruned_ = false;      // the sprite cache was pruned
    int status_ = 0;
    World* world_ = nullptr;  // the world being run
};

// Opens the desktop front end, attaches it to `world`, calls `build` (the game's scene; may be
// empty), checks that every sprite the scene names exists, and runs the main loop. Returns the
// exit status: 0, or 1 after a start-up or run error (logged with its cause).
int RunSdl(World& world, const SdlOptions& options, const std::function<void(World&)>& build = {});

// A modal error box with one button, before or without a window (blocks until closed); when no
// display can show one, nothing.
void ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace engine
