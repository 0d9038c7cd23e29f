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

namespace engine {
namespace {

Vec2 CentreOf(const Button& b) {
    return RectTransform::Of(b.gameObject()).CanvasRect().center();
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
    aside = std::fabs(aside);
}

}  // namespace

void FocusNavigator::Add(Button* b) {
    buttons.emplace_back(b);
}

void FocusNavigator::Awake() {
    GameObject* ring = world().CreateObject("Focus", &gameObject());
    ring->AddComponent<RectTransform>(Vec2{100, 100});
    auto* img = ring->AddComponent<Image>(ringSprite);
    img->raycastTarget = false;
    ring->SetActive(false);
    ring_ = ring;
    ringImage_ = img;
}

void FocusNavigator::OnEnable() {
    quietFrame_ = world().frameCount();
    index_ = -1;
    ShowRing(false);
}

void FocusNavigator::OnDisable() {
    ShowRing(false);
}

bool FocusNavigator::Usable(const Button* b) const {
    return b && b->gameObject().activeInHierarchy() && b->interactable();
}

bool FocusNavigator::Blocked() const {
    // An advertisement over the screen keeps the keys from it too.
    if (const ScreenCover* cover = ScreenCover::Of(world()); cover && cover->IsCovering()) return true;
    for (const Handle<GameObject>& o : overlays)
        if (const GameObject* g = o.get(); g && g->activeInHierarchy()) return true;
    return false;
}

int FocusNavigator::NextUsable(int from, int step) const {
    const int n = static_cast<int>(buttons.size());
    for (int k = 0; k < n; ++k) {
        const int i = ((from + step * k) % n + n) % n;
        if (Usable(buttons[static_cast<size_t>(i)].get())) return i;
    }
    return -1;
}

int FocusNavigator::StartIndex() const {
    if (startFocus) {
        const Button* b = startFocus();
        for (size_t i = 0; b && i < buttons.size(); ++i)
            if (buttons[i].get() == b && Usable(b)) return static_cast<int>(i);
    }
    return NextUsable(0, 1);
}

void FocusNavigator::EnsureFocus() {
    if (index_ >= 0 && index_ < static_cast<int>(buttons.size()) &&
        Usable(buttons[static_cast<size_t>(index_)].get()))
        return;
    // The focused button went out of use (a purchase emptied the purse): on to the next one.
    index_ = index_ < 0 ? StartIndex() : NextUsable(index_, 1);
}

Button* FocusNavigator::focused() const {
    if (index_ < 0 || index_ >= static_cast<int>(buttons.size())) {
        const int i = StartIndex();
        return i < 0 ? nullptr : buttons[static_cast<size_t>(i)].get();
    }
    Button* b = buttons[static_cast<size_t>(index_)].get();
    return Usable(b) ? b : nullptr;
}

bool FocusNavigator::ringShown() const {
    const GameObject* r = ring_.get();
    return r && r->activeSelf();
}

void FocusNavigator::Focus(Button* b) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].get() == b && Usable(b)) {
            index_ = static_cast<int>(i);
            ShowRing(true);
            return;
        }
    }
}

void FocusNavigator::Move(Direction d) {
    EnsureFocus();
    if (index_ < 0) return;
    if (!ringShown()) {  // the first key shows where the focus is
        ShowRing(true);
        return;
    }
    const Vec2 from = CentreOf(*buttons[static_cast<size_t>(index_)]);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Button* b = buttons[i].get();
        if (static_cast<int>(i) == index_ || !Usable(b)) continue;
        const std::optional<float> score = CostThatWay(from, CentreOf(*b), d);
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
    if (ahead <= 1) return std::nullopt;
    // Straight ahead beats nearer buttons far to the side.
    return ahead + 2 * aside;
}

void FocusNavigator::Step(int step) {
    EnsureFocus();
    if (index_ < 0) return;
    if (ringShown()) index_ = NextUsable(index_ + step, step);
    ShowRing(true);
}

void FocusNavigator::Press() {
    EnsureFocus();
    if (index_ < 0) return;
    ShowRing(true);
    buttons[static_cast<size_t>(index_)]->Click();
}

void FocusNavigator::ShowRing(bool on) {
    GameObject* r = ring_.get();
    if (!r) return;
    if (on && index_ < 0) on = false;
    if (on && !r->activeSelf()) r->SetAsLastSibling();  // over every button of the screen
    r->SetActive(on);
    if (on) PlaceRing();
}

void FocusNavigator::PlaceRing() {
    GameObject* r = ring_.get();
    if (!r || index_ < 0) return;
    const Rect rect = RectTransform::Of(buttons[static_cast<size_t>(index_)]->gameObject()).CanvasRect();
    const Vec3 parentScale = gameObject().lossyScale();
    const float toLocal = parentScale.x != 0 ? 1 / (parentScale.x * Camera::kPixelsPerUnit) : 1;
    RectTransform::Of(*r).SetSize(
        {(rect.width + 2 * ringMargin) * toLocal, (rect.height + 2 * ringMargin) * toLocal});
    r->SetPosition(Camera::ScreenToWorld(rect.center()));
    if (Image* img = ringImage_.get()) {
        const bool round = rect.height > 0 && rect.width < rect.height * 1.4f;
        const std::string& sprite = round && !roundRingSprite.empty() ? roundRingSprite : ringSprite;
        if (img->sprite() != sprite) img->SetSprite(sprite);
        // A slow glow, on real time.
        Color c = img->color();
        c.a = 0.85f + 0.15f * static_cast<float>(std::sin(world().unscaledTime() * 5.0));
        img->SetColor(c);
    }
}

void FocusNavigator::HandleKeys(const Input& in) {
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
        quietFrame_ = world().frameCount();  // the key that closes a dialog stays with it
        return;
    }
    if (in->touchCount() > 0) ShowRing(false);  // a finger or the mouse took over
    // Not in the frame after a dialog was open either: it may have closed on this very key.
    if (world().frameCount() > quietFrame_ + 1) HandleKeys(*in);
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
