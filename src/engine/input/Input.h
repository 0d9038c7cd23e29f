#pragma once
// Touches, the mouse as one finger, keys and window focus. The front end (and
// tests) feed events at any time; they are applied at the start of the next
// frame (frame step 1), in the order fed, and the game reads the result
// during that frame. Pointer presses go to the pointer sink as they are
// applied (the UI's PointerRouter, which routes them to the UI and colliders).
//
// Positions are canvas pixels: the 720 x 1280 reference canvas, origin at its
// top-left corner, y down. The front end either converts window pixels itself
// (Camera::WindowToCanvas) and calls FeedPointer, or calls FeedPointerWindow,
// which converts through the world's Camera at the time of feeding.
//
// A touch shows each phase for at least one frame: a touch that begins and
// ends between two frames is Began in one frame and Ended in the next. Key
// presses behave the same (down in one frame, up in the next).
//
// The mouse is pointer id -1: button down, motion while down and button up
// become a touch with id -1, unless a real touch is down when the button goes
// down (then that mouse press is ignored until its release). The front end
// must not feed the mouse events that the system makes up from touches.
// Touch ids are small non-negative integers chosen by the front end.
//
// Game controllers: their buttons are keys (Key::PadA...), and each press of
// one also presses the key it stands for, so that every screen that takes
// keys takes the pad: the d-pad the arrows, A Enter, B and Start Escape. The
// left stick is one steady value, -1..1 on each axis, y up.
//
// Every feed becomes one InputEvent. At the start of each frame the events
// fed since the last one pass the InputTape when one is set: a recorder keeps
// them with the frame time, a player puts its recorded ones in their place.
// A new kind of input must come through these feeds, or a replay misses it.

#include <array>
#include <bitset>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/PointerSink.h"
#include "engine/input/Touch.h"

namespace engine {

class World;

// Sees each frame's input before it is applied.
class InputTape {
  public:
    virtual ~InputTape() = default;
    // Called once a frame, at the start of the input step (the world's frame time and frame
    // count already set for this frame), with the events fed since the last frame in the order
    // fed. A recorder copies them; a player replaces them with the recorded ones.
    virtual void OnFrameInput(World& w, std::vector<InputEvent>& events) = 0;
};

class Input final : public WorldSystem {
  public:
    static constexpr int kMouseId = -1;

    // Creates the world's Input (a service and a system) or returns the one it has.
    static Input& Install(World& w);
    // nullptr when none is installed.
    static Input* Get(const World& w);

    explicit Input(World& w);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- feeding (front end, tests) ---
    // Stationary is accepted and changes nothing.
    void FeedPointer(int id, TouchPhase phase, Vec2 canvasPx);
    void FeedPointerWindow(int id, TouchPhase phase, Vec2 windowPx);
    void FeedKey(Key k, bool down);
    // A key of the keyboard as the front end reads it: fed as the key it is bound to (see
    // SetKeyMap), so that what is recorded is the game's key.
    void FeedBoundKey(Key k, bool down) {
        FeedKey(keyMap_[static_cast<size_t>(k < Key::Count ? k : Key::Count)], down);
    }
    // Which key each keyboard key stands for; every key stands for itself until set.
    void SetKeyMap(const std::array<Key, kKeyCount + 1>& map) { keyMap_ = map; }
    static std::array<Key, kKeyCount + 1> IdentityKeyMap();
    // Losing focus cancels every touch, releases every held key and centres the stick.
    void FeedFocus(bool focused);
    // A controller button (a pad key) and the key it stands for, if any.
    void FeedPad(Key padKey, bool down);
    // The left stick; values are clamped to -1..1.
    void FeedStick(Vec2 value);
    // The key a pad key stands for (Key::Count: none).
    static Key NavigationKey(Key padKey);
    // The mouse wheel turned by `lines` notches, positive away from the user (scroll up).
    void FeedWheel(float lines);
    // Any event as it stands (a replay's); pointer positions are rounded as FeedPointer does.
    void Feed(const InputEvent& e);

    // Not owned; nullptr removes it. The tape must outlive its setting.
    void SetTape(InputTape* tape) { tape_ = tape; }
    InputTape* tape() const { return tape_; }

    // --- touches ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touch `i` of this frame, in the order they began. Out of range: logged, and an
    // empty cancelled touch is returned.
    const Touch& GetTouch(int i) const;
    std::span<const Touch> touches() const { return touches_; }
    // Last mouse position fed (canvas pixels), moved also without a button down.
    Vec2 mousePosition() const { return mousePosition_; }
    // Wheel notches turned this frame (positive up), at the mouse position.
    float wheelDelta() const { return wheel_; }

    // --- keys ---
    // Held down this frame.
    bool GetKey(Key k) const { return held_.test(Index(k)); }
    // Went down this frame.
    bool GetKeyDown(Key k) const { return down_.test(Index(k)); }
    // Came up this frame.
    bool GetKeyUp(Key k) const { return up_.test(Index(k)); }

    // The left stick this frame, -1..1, y up.
    Vec2 stick() const { return stick_; }

    // --- focus ---
    // The window lost focus since the previous frame (the game pauses on it).
    bool FocusLostThisFrame() const { return focusLost_; }
    bool hasFocus() const { return hasFocus_; }

    // Not owned; nullptr: presses go nowhere. The sink must outlive its setting.
    void SetPointerSink(PointerSink* sink) { sink_ = sink; }
    PointerSink* pointerSink() const { return sink_; }

    void BeginFrame(World& w) override;

  private:
    using Kind = InputKind;
    struct Event : InputEvent {
        bool routed = false;  // a deferred release already went through the router
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }

    void Apply(Event e);
    void ApplyPointer(Event e);
    void ApplyKey(const Event& e);
    void LoseFocus();
    void Defer(const Event& e);
    bool IsDeferred(const Event& e) const;
    Touch* FindTouch(int id);
    bool AnyRealTouch() const;

    World& world_;
    PointerSink* sink_ = nullptr;
    InputTape* tape_ = nullptr;
    std::vector<InputEvent> pending_;  // fed since the last frame
    std::vector<Event> deferred_;      // held over to the next frame
    std::vector<Event> working_;       // being applied
    std::vector<Touch> touches_;
    std::bitset<kKeyCount> held_, down_, up_, deferredKeys_;
    std::array<Key, kKeyCount + 1> keyMap_ = IdentityKeyMap();
    std::vector<int> deferredIds_;
    Vec2 mousePosition_{};
    Vec2 stick_{};
    float wheel_ = 0;
    bool mouseIgnored_ = false;
    bool focusLost_ = false;
    bool hasFocus_ = true;
};

}  // namespace engine
