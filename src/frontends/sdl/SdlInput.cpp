/*
 * Translates SDL events into calls on Input's Feed methods. Handle is the entry point: it sorts
 * events by type, answers mouse, touch, wheel, key and window events itself and passes controller
 * events to HandlePad. The object remembers just enough to pair events up: which finger owns which
 * slot, which pad keys are down and where the stick stands. Pad keys and stick are fed on a
 * change, so repeated reports don't reach Input. The key and button lookups are static and hold no
 * state.
 */
#include "frontends/sdl/SdlInput.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {

// The range tests turn a keycode into an offset from the first of its kind, so Key must list its
// letters and its F keys in the same unbroken order as SDL: SDLK_c is SDLK_a + 2 and becomes
// Key::A + 2. Inserting an entry inside one of those runs in Key would shift the keys after it.
std::optional<Key> SdlInput::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return DigitKey(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the + key without shift
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return std::nullopt;
    }
}

namespace {

bool SteeringLetter(Key k) {
    return k == Key::W || k == Key::A || k == Key::S || k == Key::D;
}

}  // namespace

// Combines the key's place (scancode, named after the US layout) with its printed letter
// (keycode). On a French keyboard the key right of Tab has scancode Q and prints "a": its place is
// no steering letter but its print is, so it yields Key::Q. The key below it has scancode A and
// prints "q", and yields Key::A. Each of the two keys thus keeps a letter of its own.
std::optional<Key> SdlInput::KeyFromSdl(const SDL_Keysym& key) {
    // The block the ship steers with is read by where it is (W A S D on a US keyboard, Z Q S D on
    // a French one); every other key as printed, so that a shortcut's letter is the one on the key.
    std::optional<Key> placed;
    // SDL numbers the letter scancodes in alphabetical order, so the offset from SDL_SCANCODE_A is
    // also the offset from Key::A.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        placed = static_cast<Key>(static_cast<int>(Key::A) + (key.scancode - SDL_SCANCODE_A));
    if (placed && SteeringLetter(*placed)) return placed;
    const std::optional<Key> printed = KeyFromSdl(key.sym);
    // A steering letter printed elsewhere ("a" where a US keyboard has Q) is that place's letter.
    if (printed && SteeringLetter(*printed)) return placed;
    return printed;
}

// An empty path or an absent file is a normal case and returns 0 without a log line. The
// error_code overload of exists keeps a file system error from throwing; it then counts as absent.
int SdlInput::AddControllerMappings(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return 0;
    const int n = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (n < 0)
        LogWarn("input: controller mappings {} cannot be read: {}", file.string(), SDL_GetError());
    else
        LogInfo("input: {} controller mappings read from {}", n, file.string());
    return n;
}

// Buttons outside this list give nothing, and HandlePad then drops the event before it touches
// padHeld_.
std::optional<Key> SdlInput::KeyFromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::PadRight;
        default:
            return std::nullopt;
    }
}

SdlInput::~SdlInput() {
    CloseControllers();
}

// Clearing the list makes a second call harmless, so the destructor can run after an explicit
// call. Input is not told anything here: keys still held stay marked in padHeld_.
void SdlInput::CloseControllers() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

// Handles the controller events that Handle passes on. The open controllers share one padHeld_ and
// one stick_, so what is held can't be traced back to a single device; that is why it is let go
// only when the last one is gone.
void SdlInput::HandlePad(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(pad);
                LogInfo("input: controller \"{}\" connected", SDL_GameControllerName(pad));
            } else {
                LogWarn("input: cannot open controller {}: {}", e.cdevice.which, SDL_GetError());
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // `which` is an instance id here.
            for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                SDL_Joystick* stick = SDL_GameControllerGetJoystick(*it);
                // The joystick's instance id is the link between an open controller and the
                // removal event, since device indices change as devices come and go.
                if (stick && SDL_JoystickInstanceID(stick) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    LogInfo("input: controller disconnected");
                    // As if the window lost focus for a moment: a level in play pauses.
                    input.FeedFocus(false);
                    // Focus is given back only if SDL reports that a window has the keyboard. A
                    // controller unplugged while the game is in the background must not make it
                    // look focused.
                    if (SDL_GetKeyboardFocus()) input.FeedFocus(true);
                    break;
                }
            }
            if (pads_.empty()) ReleasePad(input);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto k = KeyFromSdlButton(e.cbutton.button);
            if (!k) return;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // padHeld_ is indexed by the Key's own value, which lets ReleasePad turn an index back
            // into a key.
            bool& held = padHeld_[static_cast<size_t>(*k)];
            if (held == down) return;
            held = down;
            input.FeedPad(*k, down);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
                return;
            // SDL's axis values run from -32768 to 32767. The dead zone is applied to each axis by
            // itself and the rest is not rescaled: with 0.25, a value of 8000 (0.244) becomes 0
            // while 16384 stays about 0.5.
            float v = static_cast<float>(e.caxis.value) / 32767.f;
            if (std::fabs(v) < deadZone_) v = 0;
            // An event carries one axis, so the other one is taken from the last known position.
            Vec2 s = stick_;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                s.x = v;
            else
                s.y = -v;  // SDL's y points down
            if (s == stick_) return;
            stick_ = s;
            input.FeedStick(stick_);
            return;
        }
        default:
            return;
    }
}

void SdlInput::ReleasePad(Input& input) {
    for (size_t i = 0; i < padHeld_.size(); ++i) {
        if (!padHeld_[i]) continue;
        // Marked as released before the feed, so each held key gets exactly one up.
        padHeld_[i] = false;
        input.FeedPad(static_cast<Key>(i), false);
    }
    if (stick_ != Vec2{}) {
        stick_ = {};
        input.FeedStick(stick_);
    }
}

// Returns the small id of a finger. Known fingers are searched first, so a finger that already has
// a slot keeps it; with claim, an unknown one takes the lowest free slot. The result is -1 for an
// unknown finger without claim, or when all kMaxFingers slots are taken.
int SdlInput::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (used_[i] && fingers_[i] == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;
}

void SdlInput::Handle(const SDL_Event& e, Input& input, const Camera& camera, float pixelRatio) {
    // Window points become window pixels first, then canvas units: at a ratio of 2, point (100,
    // 50) is pixel (200, 100).
    auto canvasAt = [&](float x, float y) { return camera.WindowToCanvas({x * pixelRatio, y * pixelRatio}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id. They are skipped here, or a
            // touch would be fed twice, as a finger and as the mouse.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            input.FeedPointer(Input::kMouseId, mouseDown_ ? TouchPhase::Began : TouchPhase::Ended,
                              canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.FeedPointer(Input::kMouseId, TouchPhase::Moved,
                              canvasAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot. Moves and lifts of a finger without one,
            // such as an eleventh finger or one still down after focus was lost, are dropped.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return;
            // Finger positions are 0..1 of the window.
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            if (w <= 0 || h <= 0) {
                // Without a usable window the camera's pixel size is divided by the ratio, because
                // canvasAt multiplies by it again.
                w = static_cast<int>(static_cast<float>(camera.windowWidth()) / pixelRatio);
                h = static_cast<int>(static_cast<float>(camera.windowHeight()) / pixelRatio);
            }
            const Vec2 p = canvasAt(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            input.FeedPointer(slot, phase, p);
            // Freed after the feed, so the next finger down can reuse the id.
            if (e.type == SDL_FINGERUP) used_[slot] = false;
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandlePad(e, input);
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float lines = static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so it is negated to give Input one
            // direction in both modes.
            input.FeedWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -lines : lines);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped: holding a key gives one down and one up.
            if (e.key.repeat) return;
            if (auto k = KeyFromSdl(e.key.keysym)) input.FeedBoundKey(*k, e.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab put in the background
                    if (mouseDown_) mouseDown_ = false;
                    // The lifts of these fingers may go to nobody while the window is away, so
                    // their slots are freed now.
                    used_.fill(false);
                    input.FeedFocus(false);
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    input.FeedFocus(true);
                    return;
                default:
                    return;
            }
        default:
            return;
    }
}

}  // namespace engine
