/*
 * Provides advertising without a network: loads are timers, and the ads are drawn on a canvas of
 * its own. The load and close paths do not call the listener themselves; they queue notifications
 * in pending_, which BeginFrame delivers once due. BeginFrame also runs the open card's countdown,
 * while LateFrame handles Escape and fits the backdrop and the banner to the window. An open card
 * holds the world's time scale at 0, and closing it restores the scale saved when it opened.
 */
#include "engine/services/LocalAdProvider.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1, 0.86f, 0.3f, 1};
constexpr Color kSky{0.62f, 0.86f, 1, 1};
constexpr Color kBackdrop{0.01f, 0.02f, 0.07f, 0.94f};
// With the default anchor, `pos` counts from the middle of the parent.
GameObject* Node(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 pos,
                 Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>(size, anchor, pivot)->SetAnchoredPosition(pos);
    return o;
}

// Pictures and labels are no raycast targets, so they do not take presses meant for what lies
// behind them.
Image* Picture(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size, Vec2 pos,
               Vec2 anchor = {0.5f, 0.5f}) {
    auto* img = Node(w, parent, name, size, pos, anchor)->AddComponent<Image>(sprite);
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

Text* Label(World& w, GameObject* parent, const char* name, int fontSize, Vec2 size, Vec2 pos, Color c,
            bool bold, TextAlign align = TextAlign::Center, Vec2 anchor = {0.5f, 0.5f}) {
    auto* t = Node(w, parent, name, size, pos, anchor)->AddComponent<Text>("", fontSize, c);
    t->raycastTarget = false;
    t->alignment = align;
    t->SetBold(bold);
    return t;
}

// Smart banners follow the window: 32, 50 or 90 window pixels high by its height.
float SmartHeight(int windowHeight) {
    // Both limits belong to the smaller size: 400 gives 32, 401 and 720 give 50, 721 gives 90.
    if (windowHeight <= 400) return 32;
    if (windowHeight <= 720) return 50;
    return 90;
}

}  // namespace

// One object serves as both AdService and ScreenCover. The system list gets a plain pointer, which
// the destructor takes out again.
LocalAdProvider& LocalAdProvider::Install(World& w, LocalAdOptions options) {
    auto p = std::make_shared<LocalAdProvider>(w, std::move(options));
    LocalAdProvider& ref = *p;
    w.SetService<AdService>(p);
    w.SetService<ScreenCover>(p);
    w.AddSystem(&ref);
    return ref;
}

LocalAdProvider::LocalAdProvider(World& w, LocalAdOptions options) : world_(w), options_(std::move(options)) {
    pending_.reserve(8);
    due_.reserve(8);
}

LocalAdProvider::~LocalAdProvider() {
    // The world must still be alive here, since the provider keeps only a reference to it.
    world_.RemoveSystem(this);
}

LocalAdProvider::Slot& LocalAdProvider::SlotOf(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return banner_;
        case AdFormat::Interstitial:
            return interstitial_;
        case AdFormat::RewardedVideo:
            break;
    }
    return video_;
}

// Due times use unscaled time, because an open card stops the scaled clock. A load number of 0
// marks a notification that belongs to no load.
void LocalAdProvider::Queue(AdFormat f, AdEvent e, uint32_t load, double delay) {
    pending_.push_back({f, e, world_.unscaledTime() + delay, load});
}

// Each load gets a new number, which makes an earlier one still pending for the same slot stale.
// If load 3 is followed by load 4, BeginFrame finds 4 in the slot when 3 falls due and skips it,
// so the listener hears of one outcome.
void LocalAdProvider::StartLoad(AdFormat f) {
    Slot& s = SlotOf(f);
    s.stage = Stage::Loading;
    s.load = nextLoad_++;
    ++loads_[static_cast<int>(f)];
    const bool fail = options_.faults == AdFaults::Fail;
    const float delay = options_.faults == AdFaults::Slow ? options_.slowLoadSeconds : options_.loadSeconds;
    Queue(f, fail ? AdEvent::FailedToLoad : AdEvent::Loaded, s.load, delay);
}

// --- banner ---

void LocalAdProvider::CreateBanner(std::string_view /*unitId*/, BannerSize size) {
    DestroyBanner();
    banner_.stage = Stage::Created;
    bannerSize_ = size;
    // A new banner starts unhidden even if the old one was hidden, so it appears as soon as it has
    // loaded.
    bannerHidden_ = false;
}

void LocalAdProvider::LoadBanner() {
    // Without a created banner nothing is queued, so the listener hears neither success nor
    // failure.
    if (banner_.stage != Stage::None) StartLoad(AdFormat::Banner);
}

void LocalAdProvider::DestroyBanner() {
    banner_ = Slot{};  // a pending load of the old one is dropped
}

bool LocalAdProvider::IsBannerVisible() const {
    return banner_.stage == Stage::Loaded && !bannerHidden_;
}

GameObject* LocalAdProvider::bannerObject() const {
    return bannerObj_.get();
}

// --- interstitial ---

void LocalAdProvider::CreateInterstitial(std::string_view /*unitId*/) {
    DestroyInterstitial();
    interstitial_.stage = Stage::Created;
}

void LocalAdProvider::LoadInterstitial() {
    if (interstitial_.stage != Stage::None) StartLoad(AdFormat::Interstitial);
}

void LocalAdProvider::DestroyInterstitial() {
    interstitial_ = Slot{};
}

void LocalAdProvider::ShowInterstitial() {
    if (!IsInterstitialLoaded() || card_ != Card::None) return;
    // Created and not None, so LoadInterstitial accepts the slot again.
    interstitial_.stage = Stage::Created;  // used up
    OpenCard(Card::Interstitial);
}

// --- rewarded video ---

void LocalAdProvider::LoadRewardedVideo(std::string_view /*unitId*/) {
    // The video has no create step, so a load starts from whatever stage the slot is in.
    StartLoad(AdFormat::RewardedVideo);
}

void LocalAdProvider::ShowRewardedVideo() {
    // Only one card can be open. A call made meanwhile is ignored and leaves the video loaded for
    // later.
    if (!IsRewardedVideoLoaded() || card_ != Card::None) return;
    video_.stage = Stage::None;  // used up
    OpenCard(Card::Video);
}

// --- cards ---

Button* LocalAdProvider::closeButton() const {
    return card_ == Card::None ? nullptr : close_.get();
}

// BuildUi comes first because the card's objects do not exist before it, and card_ is set before
// SetCountdown, which chooses its wording by it.
void LocalAdProvider::OpenCard(Card c) {
    BuildUi();
    card_ = c;
    cardLeft_ = c == Card::Video ? options_.videoSeconds : options_.interstitialSeconds;
    // No countdown reaches -1, so the first SetCountdown always writes the text, even if the last
    // card ended on the same number.
    shownSeconds_ = -1;
    // LateFrame compares with this, so that the key press that opened the card cannot also close
    // it.
    cardFrame_ = world_.frameCount();
    // Must be read before the scale is set to 0, or closing the card would leave the game frozen.
    savedTimeScale_ = world_.timeScale();
    world_.SetTimeScale(0);
    const size_t ad = NextAd();
    ShowAd(ad, cardPicture_.get(), cardTitle_.get(), cardLine_.get());
    const bool video = c == Card::Video;
    if (Image* b = barBack_.get()) b->gameObject().SetActive(video);
    if (Image* f = barFill_.get()) f->SetFillAmount(0);
    // Rounded up: 4.2 seconds left show as 5, and 0 appears only when the time is over.
    SetCountdown(static_cast<int>(std::ceil(cardLeft_)));
    if (GameObject* o = cardObj_.get()) {
        o->SetActive(true);
        o->SetAsLastSibling();
    }
}

// `watched` matters for a video only; an interstitial that runs out also passes true but earns no
// reward. Clearing card_ makes a second call do nothing.
void LocalAdProvider::FinishCard(bool watched) {
    if (card_ == Card::None) return;
    const Card c = card_;
    card_ = Card::None;
    if (GameObject* o = cardObj_.get()) o->SetActive(false);
    world_.SetTimeScale(savedTimeScale_);
    const AdFormat f = c == Card::Video ? AdFormat::RewardedVideo : AdFormat::Interstitial;
    // Queued ahead of Closed, and BeginFrame keeps the queue's order, so the listener learns of
    // the reward first.
    if (c == Card::Video && watched) Queue(f, AdEvent::Rewarded);
    Queue(f, AdEvent::Closed);
}

// Closing by hand counts as not watched, so a video then gives Closed without Rewarded.
void LocalAdProvider::CloseCard() {
    FinishCard(false);
}

// Takes the ads in turn, with one counter shared by banner and cards, and passes over those that
// `fits` turns down. Each ad is tried at most once: with three ads, the first and two more. If
// none fits, the last one tried is returned; with no ads the result is 0, which ShowAd treats as
// out of range and shows blank.
size_t LocalAdProvider::NextAd() {
    const size_t n = options_.houseAds.size();
    if (n == 0) return 0;
    size_t i = nextAd_++ % n;
    for (size_t k = 1; k < n && fits && !fits(options_.houseAds[i]); ++k) i = nextAd_++ % n;
    return i;
}

void LocalAdProvider::ShowAd(size_t index, Image* picture, Text* title, Text* line) {
    const HouseAd* ad = index < options_.houseAds.size() ? &options_.houseAds[index] : nullptr;
    if (picture) {
        picture->SetSprite(ad ? ad->sprite : "");
        // An ad without a sprite turns the image off.
        picture->SetEnabled(ad && !ad->sprite.empty());
    }
    if (title) title->SetText(ad ? Say(ad->title) : "");
    if (line) line->SetText(ad ? Say(ad->line) : "");
    // Both tags are written again with each ad, so they go through `words` even though BuildUi
    // first sets the plain text.
    for (Text* tag : {bannerTag_.get(), cardTag_.get()})
        if (tag) tag->SetText(Say("AD"));
}

std::string LocalAdProvider::Say(std::string_view text) const {
    return words ? words(text) : std::string(text);
}

// Called every frame while a card is open; the text is rebuilt only when the whole second changes.
void LocalAdProvider::SetCountdown(int seconds) {
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (Text* t = countdown_.get()) {
        std::string s = Say(card_ == Card::Video ? "REWARD IN {0}" : "CLOSES IN {0}");
        // The number goes wherever the worded text has its mark, so "REWARD IN {0}" with 5 becomes
        // "REWARD IN 5". The 3 is the mark's length; a text without it is shown unchanged.
        if (const size_t at = s.find("{0}"); at != std::string::npos)
            s.replace(at, 3, std::to_string(seconds));
        t->SetText(s);
    }
}

// Runs when the first banner loads or the first card opens; later calls return at once. The canvas
// is kept across scene loads, and banner and card both start inactive.
void LocalAdProvider::BuildUi() {
    if (canvas_) return;
    World& w = world_;
    Canvas* canvas = Canvas::Create(w, "AdCanvas", options_.sortingOrder);
    canvas->drawsOverBars = true;
    GameObject* root = &canvas->gameObject();
    w.DontDestroyOnLoad(root);
    canvas_ = root;

    // The banner: presses pass through it.
    GameObject* banner = Node(w, root, "AdBanner", {Camera::kCanvasWidth, options_.bannerMaxHeight},
                              {0, -Camera::kCanvasHeight / 2}, {0.5f, 0.5f}, {0.5f, 0});
    auto* strip = banner->AddComponent<Image>(options_.bannerSprite);
    strip->raycastTarget = false;
    bannerRect_ = banner->GetComponent<RectTransform>();
    // Picture and texts hang on the banner's left edge and the tag on its right, so they keep
    // their places when LateFrame changes the width.
    bannerPicture_ = Picture(w, banner, "Picture", "", {56, 56}, {40, 0}, {0, 0.5f});
    bannerTitle_ =
        Label(w, banner, "Title", 24, {460, 30}, {310, 12}, kGold, true, TextAlign::Left, {0, 0.5f});
    bannerLine_ =
        Label(w, banner, "Line", 18, {460, 24}, {310, -14}, kWhite, false, TextAlign::Left, {0, 0.5f});
    bannerTag_ = Label(w, banner, "Tag", 18, {80, 24}, {-49, 0}, kSky, true, TextAlign::Center, {1, 0.5f});
    bannerTag_->SetText("AD");
    banner->SetActive(false);
    bannerObj_ = banner;

    // The full-screen card: its backdrop takes every press behind it.
    GameObject* card = Node(w, root, "AdCard", {Camera::kCanvasWidth, Camera::kCanvasHeight}, {});
    GameObject* back = Node(w, card, "Backdrop", {Camera::kCanvasWidth, Camera::kCanvasHeight}, {});
    back->AddComponent<Image>("", kBackdrop);
    backdrop_ = back;
    backdropRect_ = back->GetComponent<RectTransform>();
    GameObject* frame = Node(w, card, "Frame", {640, 1040}, {0, 0});
    frame->AddComponent<Image>(options_.cardSprite);
    cardTag_ = Label(w, frame, "Tag", 26, {120, 36}, {-230, 478}, kSky, true);
    cardTag_->SetText("AD");
    cardPicture_ = Picture(w, frame, "Picture", "", {560, 560}, {0, 150});
    cardTitle_ = Label(w, frame, "Title", 44, {580, 70}, {0, -190}, kGold, true);
    cardLine_ = Label(w, frame, "Line", 30, {580, 44}, {0, -262}, kWhite, false);
    countdown_ = Label(w, frame, "Countdown", 32, {560, 48}, {0, -350}, kSky, true);
    GameObject* bar = Node(w, frame, "Progress", {480, 32}, {0, -434});
    auto* barBack = bar->AddComponent<Image>(options_.barBackSprite);
    barBack->raycastTarget = false;
    barBack_ = barBack;
    // Pivoted at its left edge, 8 units in: 8 + 464 leaves the same 8 units free at the right of
    // the 480 wide bar.
    GameObject* fill = Node(w, bar, "Fill", {464, 20}, {8, 0}, {0, 0.5f}, {0, 0.5f});
    auto* barFill = fill->AddComponent<Image>(options_.barFillSprite);
    barFill->raycastTarget = false;
    barFill_ = barFill;
    GameObject* close = Node(w, frame, "Close", {84, 84}, {262, 470});
    close->AddComponent<Image>(options_.closeSprite);
    auto* button = close->AddComponent<Button>();
    // The listener holds a plain `this`, so the button must not be pressed after the provider is
    // gone.
    button->AddListener([this] { CloseCard(); });
    close_ = button;
    // Keys and pad: the ring on the close button, Enter presses it.
    auto* keys = card->AddComponent<FocusNavigator>();
    keys->insideCover = true;
    keys->Add(button);
    card->SetActive(false);
    cardObj_ = card;
}

// --- frame ---

void LocalAdProvider::BeginFrame(World& w) {
    if (!pending_.empty()) {
        // Listeners may start new loads: those wait for a later frame.
        due_.clear();
        const double now = w.unscaledTime();
        for (const Pending& p : pending_)
            if (p.due <= now) due_.push_back(p);
        // Removed before any listener runs, because a listener may queue more and so change
        // pending_. Both passes use the same `now`, so exactly the copied entries go.
        std::erase_if(pending_, [now](const Pending& p) { return p.due <= now; });
        for (const Pending& p : due_) {
            if (p.load != 0) {
                Slot& s = SlotOf(p.format);
                if (s.stage != Stage::Loading || s.load != p.load) continue;  // destroyed or replaced
                s.stage = p.event == AdEvent::Loaded ? Stage::Loaded : Stage::Failed;
                if (p.format == AdFormat::Banner && s.stage == Stage::Loaded) {
                    BuildUi();
                    bannerAd_ = NextAd();
                    ShowAd(bannerAd_, bannerPicture_.get(), bannerTitle_.get(), bannerLine_.get());
                }
            }
            // Comes after the stage is set, so a listener may show the ad straight away.
            Notify(p.format, p.event);
        }
    }
    if (card_ == Card::None) return;
    // Set again every frame, in case other code has changed the scale since the card opened.
    w.SetTimeScale(0);  // time stands still behind the card
    cardLeft_ = std::max(0.f, cardLeft_ - w.unscaledDeltaTime());
    if (card_ == Card::Video) {
        // The lower limit prevents a division by zero for a video of no length. With 15 seconds in
        // all and 6 left, the bar is filled to 1 - 6 / 15 = 0.6.
        const float length = std::max(options_.videoSeconds, 1e-3f);
        if (Image* f = barFill_.get()) f->SetFillAmount(1 - cardLeft_ / length);
    }
    SetCountdown(static_cast<int>(std::ceil(cardLeft_)));
    if (cardLeft_ <= 0) FinishCard(/*watched=*/true);
}

void LocalAdProvider::LateFrame(World& w) {
    if (!canvas_) return;
    // Escape closes the card, from the frame after it opened (input has been applied by now).
    if (const Input* in = Input::Get(w);
        card_ != Card::None && w.frameCount() > cardFrame_ && in && in->GetKeyDown(Key::Escape))
        CloseCard();
    const Camera& cam = Camera::Of(w);
    const float scale = cam.scale();
    const engine::Rect& view = cam.viewport();
    // Dividing by the scale turns window pixels into canvas units: 1280 pixels at scale 2 are 640
    // units.
    const float windowW = static_cast<float>(cam.windowWidth()) / scale;
    const float windowH = static_cast<float>(cam.windowHeight()) / scale;
    if (RectTransform* r = backdropRect_.get()) {
        // Over the whole window, bars included.
        r->SetSize({windowW + 2, windowH + 2});
        // The window's middle, measured from the canvas's middle. A viewport centred in the window
        // gives 0 for both; one further right moves the backdrop left. The vertical term has the
        // opposite sign because window positions grow downwards and canvas positions upwards.
        r->SetAnchoredPosition({(windowW / 2 - view.x / scale) - Camera::kCanvasWidth / 2,
                                Camera::kCanvasHeight / 2 - (windowH / 2 - view.y / scale)});
    }
    GameObject* banner = bannerObj_.get();
    if (!banner) return;
    const bool visible = IsBannerVisible();
    if (banner->activeSelf() != visible) banner->SetActive(visible);
    if (!visible) return;
    // The player moved on to what the banner shows off: another one takes its place.
    if (bannerAd_ < options_.houseAds.size() && fits && !fits(options_.houseAds[bannerAd_])) {
        bannerAd_ = NextAd();
        ShowAd(bannerAd_, bannerPicture_.get(), bannerTitle_.get(), bannerLine_.get());
    }
    const float windowPxH = bannerSize_ == BannerSize::Smart ? SmartHeight(cam.windowHeight()) : 50.f;
    // The standard strip keeps its size in window pixels: at scale 2 it is 160 units wide and 25
    // high.
    const float width = bannerSize_ == BannerSize::Smart ? windowW : 320.f / scale;
    // The bar below the canvas down to the safe area's edge (a phone's home bar stays clear).
    const float barBelow = (cam.safeArea().yMax() - view.yMax()) / scale;
    float height = windowPxH / scale;
    float bottom = -Camera::kCanvasHeight / 2;
    // The banner goes into the bar only if it fits there whole. At scale 2, a bar of 120 pixels
    // gives 60 units, enough for a height of 25, so the bottom edge moves down by 60. Otherwise it
    // stands on the canvas's bottom edge, over the game, with its height limited.
    if (barBelow >= height) {
        bottom -= barBelow;  // at the safe area's bottom edge, in the bar
    } else {
        height = std::min(height, options_.bannerMaxHeight);
    }
    if (RectTransform* r = bannerRect_.get()) {
        r->SetSize({width, height});
        // Centred on the window, not on the canvas; the pivot is at the bottom edge, so `bottom`
        // is where the banner ends.
        r->SetAnchoredPosition({(windowW / 2 - view.x / scale) - Camera::kCanvasWidth / 2, bottom});
    }
}

}  // namespace engine
