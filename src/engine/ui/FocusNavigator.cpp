/*
 * Moves a keyboard focus over a list of buttons and sliders and keeps a ring image on the focused
 * one. Each Update first checks whether something else holds the keys, then passes a key to Move,
 * Step or Press, then places the ring again. The focus is index_, a place in controls_, with -1
 * for none. Controls are weakly held and may go out of use at any time, so the key actions call
 * EnsureFocus before they use index_.
 */
#include "engine/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCover.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

Vec2 CentreOf(GameObject& o) {
    return RectTransform::Of(o).CanvasRect().center();
}

// How far `to` lies from `from` the way `d` points (canvas pixels, y down), and how far aside.
void Split(Vec2 from, Vec2 to, FocusNavigator::Direction d, float& ahead, float& aside) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    switch (d) {
        case FocusNavigator::Direction::Up:
            ahead = -dy, aside = dx;
            break;
        case FocusNavigator::Direction::Down:
            ahead = dy, aside = dx;
            break;
        case FocusNavigator::Direction::Left:
            ahead = -dx, aside = dy;
            break;
        case FocusNavigator::Direction::Right:
            ahead = dx, aside = dy;
            break;
    }
    // Only the distance to the side matters, not which side, so left and right cost the same.
    aside = std::fabs(aside);
}

}  // namespace

void FocusNavigator::Add(Button* b) {
    controls_.push_back({Handle<Button>(b), {}});
}

void FocusNavigator::Add(Slider* s) {
    controls_.push_back({{}, Handle<Slider>(s)});
}

// A control that is gone keeps its slot, so the indices of the others do not shift; it gives
// nullptr here and counts as not usable.
GameObject* FocusNavigator::controlObject(size_t i) const {
    if (i >= controls_.size()) return nullptr;
    const Control& c = controls_[i];
    if (Button* b = c.button.get()) return &b->gameObject();
    if (Slider* s = c.slider.get()) return &s->gameObject();
    return nullptr;
}

int FocusNavigator::IndexOf(const GameObject* o) const {
    // A null object must not be looked up: it would match the first slot whose control is gone.
    for (size_t i = 0; o && i < controls_.size(); ++i)
        if (controlObject(i) == o) return static_cast<int>(i);
    return -1;
}

void FocusNavigator::Awake() {
    GameObject* ring = world().CreateObject("Focus", &gameObject());
    ring->AddComponent<RectTransform>(Vec2{100, 100});
    auto* img = ring->AddComponent<Image>(ringSprite);
    // The ring lies over the focused button and would otherwise take its presses.
    img->raycastTarget = false;
    ring->SetActive(false);
    ring_ = ring;
    ringImage_ = img;
}

void FocusNavigator::OnEnable() {
    enabledFrame_ = world().frameCount();
    // Forgetting the old place makes the next key start from StartIndex each time the screen
    // opens.
    index_ = -1;
    ShowRing(false);
}

void FocusNavigator::OnDisable() {
    ShowRing(false);
}

bool FocusNavigator::Usable(const Control& c) const {
    if (const Button* b = c.button.get()) return b->gameObject().activeInHierarchy() && b->interactable();
    if (const Slider* s = c.slider.get()) return s->gameObject().activeInHierarchy();
    return false;
}

bool FocusNavigator::UsableAt(int i) const {
    return i >= 0 && i < static_cast<int>(controls_.size()) && Usable(controls_[static_cast<size_t>(i)]);
}

bool FocusNavigator::Blocked() const {
    // An advertisement over the screen keeps the keys from it too.
    if (const ScreenCover* cover = ScreenCover::Of(world()); !insideCover && cover && cover->IsCovering())
        return true;
    for (const Handle<GameObject>& o : overlays)
        if (const GameObject* g = o.get(); g && g->activeInHierarchy()) return true;
    return false;
}

int FocusNavigator::NextUsable(int from, int step) const {
    const int n = static_cast<int>(controls_.size());
    for (int k = 0; k < n; ++k) {
        // The double remainder wraps negative places, since % keeps the sign in C++: with 4
        // controls, from -1 and step -1, the tries are 3, 2, 1, 0. With no controls the loop does
        // not run, so there is no division by zero.
        const int i = ((from + step * k) % n + n) % n;
        if (UsableAt(i)) return i;
    }
    return -1;
}

int FocusNavigator::StartIndex() const {
    if (startFocus) {
        const Button* b = startFocus();
        if (const int i = IndexOf(b ? &b->gameObject() : nullptr); UsableAt(i)) return i;
    }
    return NextUsable(0, 1);
}

// Leaves index_ on a usable control or at -1, so callers must test for -1 before indexing
// controls_. After -1 the next call begins again at StartIndex.
void FocusNavigator::EnsureFocus() {
    if (UsableAt(index_)) return;
    // The focused button went out of use (a purchase emptied the purse): on to the next one.
    index_ = index_ < 0 ? StartIndex() : NextUsable(index_, 1);
}

GameObject* FocusNavigator::focusedObject() const {
    if (index_ < 0 || index_ >= static_cast<int>(controls_.size())) {
        // No focus is set yet: this answers where it would start, without storing it.
        const int i = StartIndex();
        return i < 0 ? nullptr : controlObject(static_cast<size_t>(i));
    }
    return UsableAt(index_) ? controlObject(static_cast<size_t>(index_)) : nullptr;
}

Button* FocusNavigator::focused() const {
    GameObject* o = focusedObject();
    return o ? o->GetComponent<Button>() : nullptr;
}

bool FocusNavigator::ringShown() const {
    const GameObject* r = ring_.get();
    return r && r->activeSelf();
}

void FocusNavigator::Focus(Button* b) {
    // A button that is not in the list or not usable leaves focus and ring as they were.
    if (const int i = IndexOf(b ? &b->gameObject() : nullptr); UsableAt(i)) {
        index_ = i;
        ShowRing(true);
    }
}

void FocusNavigator::Move(Direction d) {
    EnsureFocus();
    if (index_ < 0) return;
    if (!ringShown()) {  // the first key shows where the focus is
        ShowRing(true);
        return;
    }
    // Left and right move a focused slider; up and down leave it along the list (a slider sits
    // in a form's column, under the control it belongs to).
    if (Slider* s = controls_[static_cast<size_t>(index_)].slider.get()) {
        if (d == Direction::Left || d == Direction::Right) {
            s->Nudge(d == Direction::Left ? -1 : 1);
        } else {
            // The search starts one place on and ends at the current control, so a lone usable
            // control keeps the focus.
            index_ = NextUsable(index_ + (d == Direction::Up ? -1 : 1), d == Direction::Up ? -1 : 1);
        }
        ShowRing(true);
        return;
    }
    // EnsureFocus left index_ on a usable control, so its object exists; UsableAt below gives the
    // same guarantee for each candidate.
    const Vec2 from = CentreOf(*controlObject(static_cast<size_t>(index_)));
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (static_cast<int>(i) == index_ || !UsableAt(static_cast<int>(i))) continue;
        const std::optional<float> score = CostThatWay(from, CentreOf(*controlObject(i)), d);
        // On equal cost the control earlier in the list wins.
        if (score && *score < bestScore) {
            bestScore = *score;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) index_ = best;
    ShowRing(true);
}

std::optional<float> FocusNavigator::CostThatWay(Vec2 from, Vec2 to, Direction d) {
    float ahead = 0, aside = 0;
    Split(from, to, d, ahead, aside);
    // A control level with this one, up to a pixel ahead, does not count as lying that way. Going
    // right from (100, 100), (200, 100) costs 100, while the nearer (150, 160) costs 50 + 2 * 60 =
    // 170 and loses.
    if (ahead <= 1) return std::nullopt;
    // Straight ahead beats nearer buttons far to the side.
    return ahead + 2 * aside;
}

void FocusNavigator::Step(int step) {
    EnsureFocus();
    if (index_ < 0) return;
    // With the ring hidden, the first Tab only shows where the focus is, as the first arrow does
    // in Move.
    if (ringShown()) index_ = NextUsable(index_ + step, step);
    ShowRing(true);
}

void FocusNavigator::Press() {
    EnsureFocus();
    if (index_ < 0) return;
    ShowRing(true);
    // On a slider, Enter only shows the ring.
    if (Button* b = controls_[static_cast<size_t>(index_)].button.get()) b->Click();
}

void FocusNavigator::ShowRing(bool on) {
    GameObject* r = ring_.get();
    if (!r) return;
    // Without a focus there is nothing to surround, so a request to show becomes a hide.
    if (on && index_ < 0) on = false;
    if (on && !r->activeSelf()) r->SetAsLastSibling();  // over every button of the screen
    r->SetActive(on);
    if (on) PlaceRing();
}

void FocusNavigator::PlaceRing() {
    GameObject* r = ring_.get();
    if (!r || index_ < 0) return;
    GameObject* target = controlObject(static_cast<size_t>(index_));
    if (!target) return;
    const Rect rect = RectTransform::Of(*target).CanvasRect();
    const Vec3 parentScale = gameObject().lossyScale();
    // The size is set in the parent's local units, so the parent's scale is divided out to keep
    // the ring true in canvas pixels. On a panel of canvas scale 0.01 the factor is 1 / (0.01 *
    // 100) = 1; on one shrunk to half it is 2. A zero scale uses 1 to avoid dividing by zero.
    const float toLocal = parentScale.x != 0 ? 1 / (parentScale.x * Camera::kPixelsPerUnit) : 1;
    RectTransform::Of(*r).SetSize(
        {(rect.width + 2 * ringMargin) * toLocal, (rect.height + 2 * ringMargin) * toLocal});
    r->SetPosition(Camera::ScreenToWorld(rect.center()));
    if (Image* img = ringImage_.get()) {
        // At height 100, a width of 130 is under 140 and takes the round ring, while 150 does not.
        // Tall, narrow controls count as round too.
        const bool round = rect.height > 0 && rect.width < rect.height * 1.4f;
        const std::string& sprite = round && !roundRingSprite.empty() ? roundRingSprite : ringSprite;
        if (img->sprite() != sprite) img->SetSprite(sprite);
        // A slow glow, on real time.
        Color c = img->color();
        // Alpha swings between 0.70 and 1.00, so the ring never fades out.
        c.a = 0.85f + 0.15f * static_cast<float>(std::sin(world().unscaledTime() * 5.0));
        img->SetColor(c);
    }
}

void FocusNavigator::HandleKeys(const Input& in) {
    // One key at most acts per frame, in the order tested here; Esc ends the handling even when
    // onBack is unset.
    if (in.GetKeyDown(Key::Escape)) {
        if (onBack) onBack();
        return;
    }
    if (in.GetKeyDown(Key::Tab)) {
        Step(in.GetKey(Key::Shift) ? -1 : 1);
    } else if (in.GetKeyDown(Key::Up)) {
        Move(Direction::Up);
    } else if (in.GetKeyDown(Key::Down)) {
        Move(Direction::Down);
    } else if (in.GetKeyDown(Key::Left)) {
        Move(Direction::Left);
    } else if (in.GetKeyDown(Key::Right)) {
        Move(Direction::Right);
    } else if (in.GetKeyDown(Key::Enter)) {
        Press();
    }
}

void FocusNavigator::Update() {
    const Input* in = Input::Get(world());
    if (!in || Blocked()) {
        ShowRing(false);
        // If a dialog last blocks in frame 10, frame 11 is still skipped and keys act again from
        // frame 12.
        quietFrame_ = world().frameCount();  // the key that closes a dialog stays with it
        return;
    }
    // Only the ring hides; index_ stays, so the next key shows it where the focus was.
    if (in->touchCount() > 0) ShowRing(false);  // a finger or the mouse took over
    // Not in the frame after a dialog was open either: it may have closed on this very key.
    if (world().frameCount() > enabledFrame_ && world().frameCount() > quietFrame_ + 1) HandleKeys(*in);
    // Controls may move or go out of use while no key is pressed, so a visible ring is aimed again
    // in each unblocked frame, and hidden when nothing usable is left.
    if (ringShown()) {
        EnsureFocus();
        if (index_ < 0) {
            ShowRing(false);
        } else {
            PlaceRing();
        }
    }
}

}  // namespace engine
