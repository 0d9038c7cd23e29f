/*
 * Turns events fed at any time into one steady picture of touches, keys, stick and wheel per
 * frame. Every feeder ends in Feed, which appends to pending_; BeginFrame passes that list to the
 * tape, then applies the events held over from the last frame followed by the new ones. Applying
 * an event updates the state that the getters read and, for pointers, calls the sink at once. An
 * event that would hide a phase or key change already shown this frame goes to deferred_, and
 * later events of the same key or pointer queue behind it.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// Starting capacities, not limits: the vectors still grow past them.
constexpr size_t kEventReserve = 256;
constexpr size_t kTouchReserve = 16;

bool IsOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

Input& Input::Install(World& w) {
    if (Input* in = w.GetService<Input>()) return *in;
    auto in = std::make_shared<Input>(w);
    // The service entry keeps the object alive once the local pointer is gone; the system list
    // holds only a raw pointer.
    w.SetService<Input>(in);
    w.AddSystem(in.get());
    return *in;
}

Input* Input::Get(const World& w) {
    return w.GetService<Input>();
}

Input::Input(World& w) : world_(w) {
    pending_.reserve(kEventReserve);
    deferred_.reserve(kEventReserve);
    working_.reserve(kEventReserve);
    touches_.reserve(kTouchReserve);
    deferredIds_.reserve(kTouchReserve);
}

// World declares systems_ before services_, so the system list still exists when the service map
// drops its share.
Input::~Input() {
    world_.RemoveSystem(this);
}

void Input::Feed(const InputEvent& e) {
    pending_.push_back(e);
    if (e.kind == Kind::Pointer) {
        // Rounds the stored copy before the tape or the game sees it, so a recording holds the
        // same positions as the live run.
        Vec2& p = pending_.back().pos;
        p = {InputEvent::QuantizePosition(p.x), InputEvent::QuantizePosition(p.y)};
    }
}

void Input::FeedPointer(int id, TouchPhase phase, Vec2 canvasPx) {
    if (phase == TouchPhase::Stationary) return;
    InputEvent e;
    e.kind = Kind::Pointer;
    e.phase = phase;
    e.id = id;
    e.pos = canvasPx;
    Feed(e);
}

void Input::FeedPointerWindow(int id, TouchPhase phase, Vec2 windowPx) {
    FeedPointer(id, phase, Camera::Of(world_).WindowToCanvas(windowPx));
}

void Input::FeedKey(Key k, bool down) {
    // The key later indexes fixed-size bitsets, whose set and test throw on a position out of
    // range.
    if (k >= Key::Count) {
        LogWarn("Input: key code {} out of range, ignored", static_cast<int>(k));
        return;
    }
    InputEvent e;
    e.kind = Kind::Key;
    e.down = down;
    e.key = k;
    Feed(e);
}

// The extra last slot maps Key::Count to itself. FeedBoundKey sends every out-of-range key there,
// and FeedKey then rejects it.
std::array<Key, kKeyCount + 1> Input::IdentityKeyMap() {
    std::array<Key, kKeyCount + 1> map{};
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<Key>(i);
    return map;
}

void Input::FeedFocus(bool focused) {
    InputEvent e;
    e.kind = Kind::Focus;
    e.down = focused;
    Feed(e);
}

Key Input::NavigationKey(Key padKey) {
    switch (padKey) {
        case Key::PadUp:
            return Key::Up;
        case Key::PadDown:
            return Key::Down;
        case Key::PadLeft:
            return Key::Left;
        case Key::PadRight:
            return Key::Right;
        case Key::PadA:
            return Key::Enter;
        case Key::PadB:
        case Key::PadStart:
            return Key::Escape;
        default:
            return Key::Count;
    }
}

void Input::FeedPad(Key padKey, bool down) {
    if (!IsPadKey(padKey)) {
        LogWarn("Input: key {} is no controller button, ignored", static_cast<int>(padKey));
        return;
    }
    FeedKey(padKey, down);
    // PadA down thus becomes two events, PadA down and then Enter down. The tape sees both, so a
    // replay must use Feed, as FeedPad would add the second again.
    if (const Key k = NavigationKey(padKey); k != Key::Count) FeedKey(k, down);
}

void Input::FeedStick(Vec2 value) {
    InputEvent e;
    e.kind = Kind::Stick;
    // Each axis is clamped by itself, so a full diagonal (1, 1) stays as it is, with a length of
    // about 1.41.
    e.pos = {std::clamp(value.x, -1.f, 1.f), std::clamp(value.y, -1.f, 1.f)};
    Feed(e);
}

void Input::FeedWheel(float lines) {
    if (lines == 0) return;
    InputEvent e;
    e.kind = Kind::Wheel;
    e.pos = {0, lines};
    Feed(e);
}

const Touch& Input::GetTouch(int i) const {
    static const Touch kNone{0, TouchPhase::Canceled, {}, {}, {}};
    if (i < 0 || i >= touchCount()) {
        LogError("Input::GetTouch({}) with {} touches", i, touchCount());
        return kNone;
    }
    return touches_[static_cast<size_t>(i)];
}

Touch* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::AnyRealTouch() const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.id != kMouseId && !IsOver(t.phase); });
}

void Input::BeginFrame(World& w) {
    // The tape gets only newly fed events. Held-over ones are left out because a replay defers
    // them again by itself.
    if (tape_) tape_->OnFrameInput(w, pending_);
    // Finished touches stay listed for the whole frame in which they ended, so they are dropped
    // here and not when the end is applied.
    std::erase_if(touches_, [](const Touch& t) { return IsOver(t.phase); });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.reset();
    up_.reset();
    deferredKeys_.reset();
    deferredIds_.clear();
    focusLost_ = false;
    wheel_ = 0;

    working_.clear();
    // Held-over events are older and go first, so a deferred release comes before a new press of
    // the same key.
    working_.insert(working_.end(), deferred_.begin(), deferred_.end());
    for (const InputEvent& e : pending_) {
        Event ev;
        static_cast<InputEvent&>(ev) = e;
        working_.push_back(ev);
    }
    deferred_.clear();
    pending_.clear();
    // Receivers may feed more events while these are applied; those wait for the next frame.
    for (size_t i = 0; i < working_.size(); ++i) Apply(working_[i]);
    working_.clear();
}

bool Input::IsDeferred(const Event& e) const {
    if (e.kind == Kind::Key) return deferredKeys_.test(Index(e.key));
    if (e.kind == Kind::Pointer)
        return std::find(deferredIds_.begin(), deferredIds_.end(), e.id) != deferredIds_.end();
    return false;
}

void Input::Defer(const Event& e) {
    deferred_.push_back(e);
    if (e.kind == Kind::Key)
        deferredKeys_.set(Index(e.key));
    else if (e.kind == Kind::Pointer && !IsDeferred(e))
        deferredIds_.push_back(e.id);
}

void Input::Apply(Event e) {
    // Later events of a key or pointer wait behind one held over, so their order stays.
    if (IsDeferred(e)) {
        Defer(e);
        return;
    }
    switch (e.kind) {
        case Kind::Pointer:
            ApplyPointer(e);
            break;
        case Kind::Key:
            ApplyKey(e);
            break;
        case Kind::Focus:
            if (!e.down)
                LoseFocus();
            else
                hasFocus_ = true;
            break;
        case Kind::Stick:
            stick_ = e.pos;
            break;
        case Kind::Wheel:
            wheel_ += e.pos.y;
            break;
    }
}

void Input::ApplyPointer(Event e) {
    const bool mouse = e.id == kMouseId;
    if (mouse && e.phase != TouchPhase::Began) mousePosition_ = e.pos;
    Touch* t = FindTouch(e.id);
    switch (e.phase) {
        case TouchPhase::Began: {
            if (mouse) mousePosition_ = e.pos;
            if (t && IsOver(t->phase)) {
                Defer(e);  // the previous touch of this id is still listed as ended
                return;
            }
            if (t) {
                LogWarn("Input: pointer {} began while down; ending the old touch", e.id);
                // The old touch shows as Canceled for this frame; the new press waits until the
                // next BeginFrame has removed it, which keeps one entry per id.
                t->phase = TouchPhase::Canceled;
                if (sink_) sink_->Release(e.id, t->position, true);
                Defer(e);
                return;
            }
            if (mouse && AnyRealTouch()) {
                mouseIgnored_ = true;
                return;
            }
            if (mouse) mouseIgnored_ = false;
            touches_.push_back({e.id, TouchPhase::Began, e.pos, {}, e.pos});
            if (sink_) sink_->Press(e.id, e.pos);
            return;
        }
        case TouchPhase::Moved: {
            if (!t || IsOver(t->phase)) return;  // a mouse moving with no button down, or a stray event
            // Deltas add up over the frame: moves from x 10 to 13 and then to 18 give 3 + 5 = 8.
            t->deltaPosition.x += e.pos.x - t->position.x;
            t->deltaPosition.y += e.pos.y - t->position.y;
            t->position = e.pos;
            // A touch that began this frame stays Began although its position has moved, so the
            // game doesn't miss the start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (sink_) sink_->Move(e.id, e.pos);
            return;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // This release belongs to a press that never became a touch, so it only lifts the
            // ignore flag.
            if (mouse && mouseIgnored_) {
                mouseIgnored_ = false;
                return;
            }
            if (!t || IsOver(t->phase)) return;
            // A quick tap reaches here twice. In the first frame the sink gets its release and the
            // event is deferred as routed; in the next, only the phase turns to Ended, with no
            // second release.
            if (!e.routed) {
                t->deltaPosition.x += e.pos.x - t->position.x;
                t->deltaPosition.y += e.pos.y - t->position.y;
                t->position = e.pos;
                if (sink_) sink_->Release(e.id, e.pos, e.phase == TouchPhase::Canceled);
                // The router may have fed or cancelled nothing here, but the list may have moved.
                t = FindTouch(e.id);
                if (!t) return;
            }
            if (t->phase == TouchPhase::Began) {
                // Began this frame: the end shows in the next frame.
                e.routed = true;
                Defer(e);
                return;
            }
            t->phase = e.phase;
            return;
        }
        case TouchPhase::Stationary:
            return;
    }
}

// Down, up, down, up fed in one frame spreads over three: the first shows down, the second both up
// and down, the third up.
void Input::ApplyKey(const Event& e) {
    const size_t k = Index(e.key);
    if (e.down) {
        if (held_.test(k)) return;  // key repeat
        held_.set(k);
        down_.set(k);
        return;
    }
    if (!held_.test(k)) return;
    if (down_.test(k)) {
        Defer(e);  // went down this frame: up in the next
        return;
    }
    held_.reset(k);
    up_.set(k);
}

void Input::LoseFocus() {
    focusLost_ = true;
    hasFocus_ = false;
    if (sink_) sink_->CancelAll();
    for (auto& t : touches_)
        if (!IsOver(t.phase)) t.phase = TouchPhase::Canceled;
    mouseIgnored_ = false;
    // Held keys report as up in this frame, including those that went down in it.
    up_ |= held_;
    held_.reset();
    stick_ = {};
    // Releases held over for keys and pointers are void now.
    std::erase_if(deferred_, [](const Event& d) { return d.kind != Kind::Focus; });
    // With the marks cleared, later events of this frame apply directly instead of waiting behind
    // dropped ones.
    deferredKeys_.reset();
    deferredIds_.clear();
}

}  // namespace engine
