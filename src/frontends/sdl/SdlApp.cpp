/*
 * Opens an SDL window and renderer, runs the frame loop of a World in them and releases everything
 * at the end. RunSdl builds the app, attaches sound, pointer and system services to the world,
 * checks that the scene's sprites exist and calls Run. Each frame polls events, steps the world by
 * measured, fixed or replayed time, draws, does a slice of postponed work and sleeps where vsync
 * does not set the pace. In a screenshot run the drawing goes to the texture target_ instead of
 * the window, and many steps branch on that.
 */
#include "frontends/sdl/SdlApp.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/FileSystemPaths.h"
#include "engine/core/Log.h"
#include "engine/core/StartupMark.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/services/SystemServices.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PersistentStorage.h"
#include "engine/ui/PointerRouter.h"
#include "frontends/sdl/Fonts.h"
#include "frontends/sdl/QuietStderr.h"
#include "frontends/sdl/SdlAudioDevice.h"
#include "frontends/sdl/SdlRenderer.h"
#include "frontends/sdl/SdlSystemServices.h"
#include "frontends/sdl/SvgAtlas.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

namespace {

constexpr int kMinWindowHeight = 320;
// While firstFrameReady says no, frames 0, 1 and 2 may go undrawn; frame 3 is drawn whether the
// screen is ready or not.
constexpr int kMostUndrawnFrames = 3;

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The ratio turns CSS pixels into renderer pixels: an inset of 20 at a ratio of 2 becomes 40.
// Outside the browser the default insets are returned.
SafeInsets SafeInsetsOfPage([[maybe_unused]] float pixelRatio) {
    SafeInsets safe;
#if defined(__EMSCRIPTEN__)
    // The page's env(safe-area-inset-*), CSS pixels: the canvas fills the screen, the game
    // stays inside them.
    double css[4] = {0, 0, 0, 0};
    // HEAPF64 is indexed in doubles of 8 bytes, hence the address shifted right by 3. A page
    // without the function, or an entry that is not a number, yields 0.
    EM_ASM(
        {
            const a = Module.eggstormSafeInsets ? Module.eggstormSafeInsets() : [];
            for (let i = 0; i < 4; ++i) HEAPF64[($0 >> 3) + i] = Number(a[i]) || 0;
        },
        css);
    safe = {static_cast<float>(css[0]) * pixelRatio, static_cast<float>(css[1]) * pixelRatio,
            static_cast<float>(css[2]) * pixelRatio, static_cast<float>(css[3]) * pixelRatio};
#endif
    return safe;
}

}  // namespace

SdlApp::SdlApp(SdlOptions options) : options_(std::move(options)) {
    input_.SetStickDeadZone(options_.stickDeadZone);
    if (options_.spriteDir.empty()) options_.spriteDir = AssetDir() / "sprites";
    // A screenshot run steps by kFixedStep instead of measured time. It needs a frame count of at
    // least 1, because Frame saves the picture when that count is reached and a count of 0 means
    // no limit.
    if (screenshotRun()) {
        options_.fixedStep = true;
        options_.hiddenWindow = true;
        if (options_.frames < 1) options_.frames = 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The mouse stands for one finger; real touches arrive as finger events of their own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int init = 0;
    {
        // The inner block ends right after SDL_Init, so stderr works again before a failure is
        // reported.
        QuietStderr quiet;
        init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (init != 0)
        throw std::runtime_error(SdlError("no display for the window") +
                                 " (run with --headless, under xvfb-run, or with SDL_VIDEODRIVER=offscreen)");
    IMG_Init(IMG_INIT_PNG);
    // Controllers plugged in now or later arrive as device events.
    if (!screenshotRun() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogInfo("input: no game controllers ({})", SDL_GetError());
    else if (!screenshotRun())
        SdlInput::AddControllerMappings(options_.controllerMappings);
    // Fonts and sprite files are read before the window opens, so a missing one fails without a
    // window flashing up. The drawer comes last because it takes the renderer, the atlas and the
    // fonts.
    try {
        fonts_ = std::make_unique<Fonts>(options_.fontDir);
        MarkStartup("fonts read");
        atlas_ = std::make_unique<SvgAtlas>();
        if (!options_.spriteCacheDir.empty()) atlas_->SetCache(SpriteCache(options_.spriteCacheDir));
        atlas_->Load(options_.spriteDir);
        LogInfo("sprites: {} files in {}", atlas_->size(), options_.spriteDir.string());
        MarkStartup("sprites read");
        CreateWindowAndRenderer();
        drawer_ = std::make_unique<SdlRenderer>(renderer_, *atlas_, *fonts_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was opened so far is
        // released here. Close therefore has to cope with members that are still null.
        Close();
        throw;
    }
}

SdlApp::~SdlApp() {
    Close();
}

// Releases in the reverse order of dependence: the drawer before the atlas and fonts it was given,
// textures before the renderer, the renderer before the window, and SDL itself last. The raw
// pointers are not reset, so it must run once per app: from the failed constructor or from the
// destructor, which exclude each other.
void SdlApp::Close() {
    audio_.reset();
    drawer_.reset();
    atlas_.reset();  // textures go before their renderer
    fonts_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    input_.CloseControllers();
    IMG_Quit();
    SDL_Quit();
}

void SdlApp::CreateWindowAndRenderer() {
    SDL_Rect usable{0, 0, 1280, 1024};
    // A failed query or an implausibly low display falls back to 1280 x 1024, so the sizes
    // computed below stay usable.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h < kMinWindowHeight)
        usable = {0, 0, 1280, 1024};
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;

    const float aspect = Camera::kCanvasWidth / Camera::kCanvasHeight;
    int h = static_cast<int>(static_cast<float>(usable.h) * kDefaultHeightShare);
    int w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    // A remembered size counts only when both numbers are stored; otherwise the window takes a
    // share of the usable height, with its width from the canvas's aspect.
    if (options_.windowStore && options_.windowStore->HasKey("windowWidth") &&
        options_.windowStore->HasKey("windowHeight")) {
        w = options_.windowStore->GetInt("windowWidth", w);
        h = options_.windowStore->GetInt("windowHeight", h);
    }
    // A size remembered from a larger display is cut to what this one offers, and a tiny one is
    // raised to the minimum.
    h = std::clamp(h, kMinWindowHeight, std::max(kMinWindowHeight, usable.h));
    w = std::clamp(w, static_cast<int>(kMinWindowHeight * aspect), std::max(kMinWindowHeight, usable.w));
    if (screenshotRun()) {
        // The size of the hidden window does not decide the size of the picture; that comes from
        // target_, made further down from screenshotScale.
        w = static_cast<int>(Camera::kCanvasWidth / 2);
        h = static_cast<int>(Camera::kCanvasHeight / 2);
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
    bool full = options_.fullscreen;
    // The remembered choice replaces options_.fullscreen unless the caller gave a layout
    // explicitly; with nothing remembered the window opens windowed.
    if (!options_.layoutGiven && options_.windowStore)
        full = options_.windowStore->GetInt("fullscreen", 0) == 1;
    if (full && !screenshotRun()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) throw std::runtime_error(SdlError("cannot open the window"));
    SetWindowIcon();
    SDL_SetWindowMinimumSize(window_, static_cast<int>(kMinWindowHeight * aspect), kMinWindowHeight);

    // A screenshot run presents nothing, so waiting for the display would serve no purpose.
    const Uint32 sync = options_.vsync && !screenshotRun() ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options_.softwareRenderer)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    // The renderer is null here either because hardware creation failed or because software was
    // asked for, and only the first case is worth a message.
    if (!renderer_) {
        if (!options_.softwareRenderer)
            LogInfo("video: no hardware renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) throw std::runtime_error(SdlError("cannot create a renderer"));
    // The flags are read back because a driver may not grant what was requested. Frame relies on
    // vsync_ and software_ to decide whether it has to pace itself.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    LogInfo("video: {} driver, {} renderer{}", SDL_GetCurrentVideoDriver(), info.name,
            vsync_ ? ", vsync" : "");

    if (screenshotRun()) {
        const int tw =
            std::max(1, static_cast<int>(std::lround(Camera::kCanvasWidth * options_.screenshotScale)));
        const int th =
            std::max(1, static_cast<int>(std::lround(Camera::kCanvasHeight * options_.screenshotScale)));
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!target_) throw std::runtime_error(SdlError("cannot create the screenshot canvas"));
    }
    // The atlas scale is the smaller of the two ratios of output to canvas, so the whole canvas
    // fits: 1.5 across and 1.2 down give 1.2. A screenshot run measures its texture, since the
    // window's size means nothing there.
    int ow = 0, oh = 0;
    if (target_)
        SDL_QueryTexture(target_, nullptr, nullptr, &ow, &oh);
    else
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    MarkStartup("window open");
    // Pages for the first frame's scale; each sprite is rasterised when first drawn, the rest a
    // little each frame.
    atlas_->Begin(renderer_, std::min(ow / Camera::kCanvasWidth, oh / Camera::kCanvasHeight));
}

void SdlApp::SetWindowIcon() {
    constexpr int kIconPixels = 128;
    const std::string file = (AssetDir() / "icon.svg").string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the image
    // loaded. A missing icon is only a warning and the start goes on.
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        LogWarn("window icon {}: {}", file, SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

// Tells the camera the size of the drawing surface in real pixels. It has to run again whenever
// that size changes, which is why Run, Attach, ToggleFullscreen and the window events in Frame all
// call it.
void SdlApp::UpdateWindowSize(World& w) {
    int ow = 0, oh = 0;
    if (target_) {
        SDL_QueryTexture(target_, nullptr, nullptr, &ow, &oh);
    } else {
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &pw, &ph);
        // On a high-density display the output has more pixels than the window has units: 2560
        // over 1280 gives 2. A width of 0 falls back to 1 to avoid dividing by it.
        pixelRatio_ = pw > 0 ? static_cast<float>(ow) / static_cast<float>(pw) : 1.f;
    }
    Camera::Of(w).SetWindowSize(ow, oh, SafeInsetsOfPage(pixelRatio_));
}

// Gives the world what it needs from this front end. The sound device is kept in audio_, so a
// second world attached later shares the one already open. Muted runs, screenshot runs and a
// failed open all end with the silent device, so the world has an AudioDevice in every case.
void SdlApp::Attach(World& w) {
    PointerRouter::Install(w);
    UpdateWindowSize(w);
    if (options_.mute || screenshotRun()) {
        LogInfo("audio: {}; playing silently", options_.mute ? "muted" : "screenshot run");
    } else if (!audio_) {
        audio_ = SdlAudioDevice::Open();
    }
    if (audio_)
        w.SetService<AudioDevice>(audio_);
    else
        w.SetService<AudioDevice>(std::make_shared<HeadlessAudioDevice>());
    auto system = std::make_shared<SdlSystemServices>();
    system->SetVsync(options_.vsync);
#if !defined(__EMSCRIPTEN__)  // the page keeps its own pacing and fullscreen
    // These callbacks hold a pointer to this app, so the world must not keep them once the app is
    // gone; Detach replaces the whole service.
    system->isFullscreen = [this] {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };
    system->setFullscreen = [this, &w](bool) { ToggleFullscreen(w); };
    system->setVsync = [this](bool on) { SetVsync(on); };
#endif
    w.SetService<SystemServices>(std::move(system));
}

void SdlApp::SetVsync(bool on) {
    options_.vsync = on;
    // A renderer that cannot switch keeps what it has; the frames are paced either way.
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
        LogInfo("video: vsync stays as it is: {}", SDL_GetError());
    // The renderer's flags are asked again instead of trusting the request, so vsync_ tells what
    // is really in force and Frame starts or stops its own pacing to match.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    LogInfo("video: vsync {}", vsync_ ? "on" : "off");
}

// Replaces the services that lead back to this app with ones that do not, so the world can outlive
// it. It must run before the app is destroyed.
void SdlApp::Detach(World& w) {
    w.SetService<AudioDevice>(std::make_shared<HeadlessAudioDevice>());
    w.SetService<SystemServices>(std::make_shared<SystemServices>());
}

void SdlApp::ToggleFullscreen(World& w) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The window's place and size are noted before going fullscreen, because afterwards SDL
    // reports the fullscreen ones.
    if (!full) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarn("video: cannot toggle fullscreen: {}", SDL_GetError());
    if (full && windowed_.w > 0 && windowed_.h > 0) {
        // Back to the window as it was, not to whatever size the system picks.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    UpdateWindowSize(w);
}

// Remembers the window for the next start. Values are compared before they are set, so an
// unchanged window writes nothing new.
void SdlApp::SaveWindowSize() {
    if (!options_.windowStore || screenshotRun()) return;
    const KeyValueWriteGroup once(*options_.windowStore);  // one write of the settings file
    const int full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ? 1 : 0;
    // The default of -1 matches neither 0 nor 1, so a key not stored yet is written the first
    // time.
    if (options_.windowStore->GetInt("fullscreen", -1) != full)
        options_.windowStore->SetInt("fullscreen", full);
    // In these states the reported size is not the one the user chose for the window, so the size
    // stored earlier is left alone. The fullscreen choice above is already saved by then.
    if (SDL_GetWindowFlags(window_) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w < 1 || h < 1) return;
    if (options_.windowStore->GetInt("windowWidth", -1) != w) options_.windowStore->SetInt("windowWidth", w);
    if (options_.windowStore->GetInt("windowHeight", -1) != h)
        options_.windowStore->SetInt("windowHeight", h);
}

// Draws one frame, either into target_ without presenting it or into the window with a present.
// With vsync in force the present is what holds the loop to the display's rate.
void SdlApp::RenderFrame(World& w) {
    const Camera& camera = Camera::Of(w);
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
        drawer_->Draw(w, camera);
        // Nothing is ever presented in a screenshot run, so nothing makes the driver finish a
        // frame: an accelerated one then keeps every frame's work (and the textures it used)
        // queued, without bound. Reading a pixel back waits for the frames so far and lets all
        // that go; once a second keeps the queue short at little cost.
        if (++targetFrames_ % kFramesPerFinish == 0) {
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    drawer_->Draw(w, camera);
    SDL_RenderPresent(renderer_);
}

bool SdlApp::SaveScreenshot(const std::filesystem::path& file) {
    if (!target_) {
        LogError("screenshot {}: not a screenshot run", file.string());
        return false;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(target_, nullptr, nullptr, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        LogError("screenshot {}: {}", file.string(), SDL_GetError());
        return false;
    }
    // SDL reads pixels from the current render target, so target_ is bound for the read and
    // released right after it, whether or not the read worked.
    SDL_SetRenderTarget(renderer_, target_);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = read == 0;
    if (!ok) LogError("screenshot {}: cannot read the canvas: {}", file.string(), SDL_GetError());
    if (ok && IMG_SavePNG(s, file.string().c_str()) != 0) {
        LogError("screenshot {}: cannot write: {}", file.string(), IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(s);
    if (ok) LogInfo("screenshot: {} ({} x {})", file.string(), w, h);
    return ok;
}

// Runs one turn of the loop and returns false when the loop should end: on quit, at the frame
// limit or after an exception. An exception goes no further than this method; it is logged and
// becomes exit status 1.
bool SdlApp::Frame(World& w) {
    Input& input = Input::Install(w);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    try {
        SDL_Event e;
        bool running = true;
        // The queue is emptied even after a quit event, and the method leaves only then, without
        // stepping or drawing again.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
                quit_ = true;
            } else if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    running = false;
                    quit_ = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    UpdateWindowSize(w);
            } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                LogInfo("video: the renderer lost its textures; making them again");
                drawer_->RecreateTextures(Camera::Of(w));
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat &&
                       !screenshotRun()) {
                ToggleFullscreen(w);
            }
            if (options_.replay)
                HandleReplayKey(e);  // the devices are not the replay's
            else if (!screenshotRun())
                input_.Handle(e, input, Camera::Of(w), pixelRatio_);
        }
        if (!running) return false;

        // The time since the previous frame, or since Run set last_ for the first one. Rounding
        // turns 0.01666664 s into 0.016667 s.
        const Uint64 now = SDL_GetPerformanceCounter();
        // Whole microseconds: a replay keeps them in a few bits.
        const float real = static_cast<float>(
            std::round(static_cast<double>(now - last_) / static_cast<double>(frequency) * 1e6) / 1e6);
        last_ = now;
        if (options_.replay)
            StepReplay(w, real);
        else
            w.Step(options_.fixedStep ? kFixedStep : real);

        const bool minimized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
        const bool ready = firstShown_ || !options_.firstFrameReady || options_.firstFrameReady();
        // The frames before the first screen is complete show nothing of it: they are not drawn
        // (a few at most), which spares the start their sprites and presents.
        const bool undrawn = !ready && !target_ && frame_ < kMostUndrawnFrames;
        // A minimised window is not drawn, but a screenshot run is, since its picture does not
        // depend on the window.
        if ((!minimized || target_) && !undrawn) RenderFrame(w);
        ++frame_;
        if (!firstShown_ && ready) {
            firstShown_ = true;
            if (options_.onFirstFrame) options_.onFirstFrame();
            // What this start drew is what the next one reads first.
            if (!screenshotRun()) atlas_->KeepStartList();
            StartupDone();
        }
        // Then what may wait, a little each frame: the later work, then the sprites the frames so
        // far have not drawn, ahead of use.
        if (firstShown_ && options_.laterWork && !laterDone_)
            laterDone_ = !options_.laterWork();
        else if (firstShown_ && !screenshotRun() && atlas_->pending() > 0 && StoredFilesReady())
            atlas_->RasteriseSome(kRasteriseMsPerFrame);
        else if (options_.pruneSpriteCache && !pruned_ && atlas_->pending() == 0 && StoredFilesReady()) {
            pruned_ = true;
            atlas_->PruneCache(options_.spriteCacheSpareBytes);
        }
        // frame_ was raised above, so a limit of 3 ends the loop after the third frame. A picture
        // that cannot be saved turns the exit status to 1.
        if (options_.frames > 0 && frame_ >= options_.frames) {
            if (screenshotRun() && !SaveScreenshot(options_.screenshot)) status_ = 1;
            return false;
        }
#if !defined(__EMSCRIPTEN__)
        if (!target_ && (minimized || !options_.vsync || !vsync_ || software_)) {
            // Pace ourselves: to the display, to 60 a second with vsync switched off, slowly while
            // minimised. Each frame waits for its own deadline, so the rate holds on average
            // although a sleep is whole milliseconds.
            const double period = minimized ? 0.05 : options_.vsync ? 1.0 / refreshRate_ : 1.0 / kPacedRate;
            // With a million ticks a second and a 50 Hz display the period is 20000 ticks. If the
            // last deadline was 100000 and the work ends at 112000, the next is 120000 and the
            // sleep is 8 ms. Work that ends at 125000 has missed it, so there is no sleep and the
            // count restarts from 125000.
            const auto ticks = static_cast<Uint64>(period * static_cast<double>(frequency));
            const Uint64 done = SDL_GetPerformanceCounter();
            Uint64 due = nextFrame_ + ticks;
            if (due < done || due > done + 2 * ticks) due = done;  // the first frame, or after a stall
            nextFrame_ = due;
            if (nextFrame_ > done)
                SDL_Delay(static_cast<Uint32>(static_cast<double>(nextFrame_ - done) * 1000.0 /
                                              static_cast<double>(frequency)));
        }
#endif
    } catch (const std::exception& ex) {
        LogError("{}", ex.what());
        status_ = 1;
        return false;
    }
    return true;
}

// Asks the owner between two frames whether another world should take over, so no world is swapped
// while Frame still uses it. A null answer keeps the current one.
void SdlApp::SwitchWorld() {
    if (!options_.nextWorld) return;
    World* next = options_.nextWorld(*this);
    if (!next) return;
    world_ = next;
    drawer_->PreferSceneSprites(*next);
}

// Resets the clock and the counters, then repeats Frame and SwitchWorld until Frame returns false.
// The result is the exit status: 0, or 1 after an error.
int SdlApp::Run(World& w) {
    UpdateWindowSize(w);
    PointerRouter::Install(w);
    last_ = SDL_GetPerformanceCounter();
    frame_ = 0;
    status_ = 0;
    quit_ = false;
#if defined(__EMSCRIPTEN__)
    // The browser calls one frame per display refresh; this call does not return, and the
    // app and the world must outlive main().
    world_ = &w;
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* app = static_cast<SdlApp*>(self);
            if (!app->Frame(*app->world_))
                emscripten_cancel_main_loop();
            else
                app->SwitchWorld();
        },
        this, 0, true);
#else
    world_ = &w;
    while (Frame(*world_)) SwitchWorld();
#endif
    // Only a quit event or a closed window gets here with quit_ set; reaching the frame limit or
    // failing with an exception skips the callback. An error in the callback still lets the window
    // size be saved.
    if (quit_ && options_.onQuit) {
        try {
            options_.onQuit();
        } catch (const std::exception& ex) {
            LogError("{}", ex.what());
            status_ = 1;
        }
    }
    SaveWindowSize();
    return status_;
}

// Builds the app, prepares the world, runs it and returns an exit status. Failures before the loop
// are logged and give 1 instead of escaping as exceptions.
int RunSdl(World& world, const SdlOptions& options, const std::function<void(World&)>& build) {
    std::unique_ptr<SdlApp> app;
    try {
        app = std::make_unique<SdlApp>(options);
    } catch (const std::exception& e) {
        LogError("{}", e.what());
        return 1;
    }
    // Declared after app, so it is destroyed first: on each return the world loses its links to
    // the app while the app still exists. It detaches the world that is current by then, which
    // SwitchWorld may have changed.
    struct DetachOnExit {
        SdlApp& app;
        World& world;
        bool armed = true;
        ~DetachOnExit() {
            if (armed) app.Detach(app.current() ? *app.current() : world);
        }
    } detach{*app, world};
    try {
        app->Attach(world);
        if (build) build(world);
        app->drawer().PreferSceneSprites(world);
        // All missing sprites are collected before stopping, so one run names every file that has
        // to be added.
        std::vector<std::string> missing;
        app->drawer().FindMissingSprites(world, missing);
        if (!missing.empty()) {
            const std::filesystem::path dir =
                options.spriteDir.empty() ? AssetDir() / "sprites" : options.spriteDir;
            std::string files;
            for (const auto& name : missing) files += "\n  " + (dir / (name + ".svg")).string();
            LogError("sprites named by the scene but missing:{}", files);
            return 1;
        }
    } catch (const std::exception& e) {
        LogError("{}", e.what());
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    // Run does not return in the browser; the app lives on with the page. Run leaves main by a
    // thrown "unwind", which runs the destructors on its way: the world keeps the app's sound
    // and system services.
    detach.armed = false;
    // Ownership is given up on purpose, because the unwinding would otherwise destroy the app
    // while the browser still calls its frames.
    return app.release()->Run(world);
#else
    return app->Run(world);
#endif
}

// Starts or, with null, ends the replay mode. Pause, speed and unspent time go back to their
// defaults so that nothing carries over from an earlier replay, and clearing replayTitle_ makes
// StepReplay set the window title again.
void SdlApp::SetReplay(ReplayPlayer* replay) {
    options_.replay = replay;
    replayPaused_ = false;
    replayLeft_ = false;
    replaySpeed_ = 1;
    replayBudget_ = 0;
    replayTitle_.clear();
    if (!replay) SDL_SetWindowTitle(window_, options_.title.c_str());
}

// Takes the place of the normal input while a replay runs, so the devices cannot disturb the
// recorded play. It only changes flags: StepReplay reads the pause and the speed, and replayLeft_
// records the wish to leave. Key repeats are ignored, otherwise holding Space would flicker
// between paused and running.
void SdlApp::HandleReplayKey(const SDL_Event& e) {
    const bool ended = options_.replay && options_.replay->finished();
    // During playback a stray click or touch does nothing; once the replay has ended, any press
    // leaves it.
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) && ended) replayLeft_ = true;
    if (e.type == SDL_CONTROLLERBUTTONDOWN &&
        (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
         (ended && e.cbutton.button == SDL_CONTROLLER_BUTTON_A)))
        replayLeft_ = true;
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            replayLeft_ = true;
            break;
        case SDLK_SPACE:
        case SDLK_p:
            replayPaused_ = !replayPaused_;
            break;
        case SDLK_1:
            replaySpeed_ = 1;
            break;
        case SDLK_2:
            replaySpeed_ = 2;
            break;
        case SDLK_4:
            replaySpeed_ = 4;
            break;
        default:
            break;
    }
}

// Plays recorded frames at their own recorded lengths, whatever the rate of the display. Real time
// multiplied by the speed goes into a budget, and each recorded frame is paid from it. At speed 2
// a real frame of 0.05 s adds 0.1 s; with recorded frames of 0.016 s that pays for six, and about
// 0.004 s stays for the next call.
void SdlApp::StepReplay(World& w, float real) {
    constexpr int kMostStepsPerFrame = 32;
    ReplayPlayer& r = *options_.replay;
    if (!replayPaused_) {
        replayBudget_ += static_cast<double>(real) * replaySpeed_;
        // The cap keeps one slow frame from causing an ever longer burst of steps; time it leaves
        // unspent stays in the budget or is dropped below.
        for (int n = 0; n < kMostStepsPerFrame && !r.finished(); ++n) {
            const float dt = r.nextFrameTime();
            if (replayBudget_ < dt) break;
            replayBudget_ -= dt;
            r.Step(w);
        }
        if (replayBudget_ > 0.25) replayBudget_ = 0;  // far behind: slow down rather than race
    }
    std::string title = options_.title + " - replay";
    if (r.finished())
        title += " ended (Esc or a press goes back)";
    else
        title += " x" + std::to_string(replaySpeed_) + (replayPaused_ ? " paused" : "") +
                 " (Space pauses, 1 2 4 speed)";
    // The title is sent to the window system only when its text changes, not on every frame.
    if (title != replayTitle_) {
        replayTitle_ = title;
        SDL_SetWindowTitle(window_, title.c_str());
    }
}

// The box has no parent window, so it can also report a failure that happened before a window
// existed.
void ShowErrorBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
