#pragma once
// The advertising provider of a game without an ad network: it plays house
// ads (pictures and lines given by the game) with the engine's own UI, on a
// canvas above every other one that survives scene loads.
//
// - Banner: a strip at the bottom of the window, in the letterbox bar when
//   the bar is tall enough, else over the canvas's bottom edge. It takes no
//   presses: a finger that lands on it reaches what lies behind.
// - Interstitial: a full-screen card with a countdown and a close button; it
//   closes itself when the countdown ends.
// - Rewarded video: a full-screen card that plays for videoSeconds with a
//   countdown, a progress bar and a close button.
// While a card is up the time scale is held at 0 (restored when it closes)
// and its backdrop takes every press; Escape closes it. Presses on a card come
// through engine::Input like any other, so a recorded run replays them.
//
// Loads finish loadSeconds of real time later (0: on the next frame); load
// delays and countdowns count real frame time, so a fixed-step run repeats
// exactly. Outcomes are delivered at the start of a frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/services/AdService.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// One house ad: its picture (a sprite name), a title and one short line.
struct HouseAd {
    std::string sprite;
    std::string title;
    std::string line;
    // What the ad shows off (a screen or a mode, in the game's words); empty: nothing in
    // particular. The game's fits() keeps it off while that is on show.
    std::string place;
};

// Fault injection for tests and demos: Slow stretches every load to slowLoadSeconds, Fail
// makes every load fail.
enum class AdFaults { Ok, Slow, Fail };

struct LocalAdOptions {
    AdFaults faults = AdFaults::Ok;
    float loadSeconds = 0.6f;
    float slowLoadSeconds = 4.f;
    // An interstitial closes itself after this; a rewarded video plays this long.
    float interstitialSeconds = 5.f;
    float videoSeconds = 5.f;
    // Shown in turn by the cards and the banner; empty shows plain cards.
    std::vector<HouseAd> houseAds;
    std::string cardSprite = "ad_card";
    std::string closeSprite = "ad_close";
    std::string bannerSprite = "ad_banner";
    std::string barBackSprite = "progress_back";
    std::string barFillSprite = "progress_fill";
    // Sorting order of the provider's canvas: above the game's.
    int sortingOrder = 1000;
    // The banner's greatest height over the canvas (canvas pixels), where it is not in a bar
    // below the canvas.
    float bannerMaxHeight = 64;
};

class LocalAdProvider final : public AdService, public WorldSystem {
  public:
    enum class Card { None, Interstitial, Video };

    // Creates the provider, installs it as the world's AdService and one of its systems.
    static LocalAdProvider& Install(World& w, LocalAdOptions options);

    LocalAdProvider(World& w, LocalAdOptions options);
    ~LocalAdProvider() override;

    void SetFaults(AdFaults f) { options_.faults = f; }
    const LocalAdOptions& options() const { return options_; }
    // Whether a house ad may show now (unset: every one may); set by the game, so that an ad
    // never shows off the screen or mode the player is on.
    std::function<bool(const HouseAd&)> fits;
    // The words shown for a text of the cards and the banner, as written in English ("AD",
    // "CLOSES IN {0}", a house ad's title); set by the game to its language. Unset: as written.
    std::function<std::string(std::string_view)> words;

    void CreateBanner(std::string_view unitId, BannerSize size) override;
    void LoadBanner() override;
    bool HasBanner() const override { return banner_.stage != Stage::None; }
    void ShowBanner() override { bannerHidden_ = false; }
    void HideBanner() override { bannerHidden_ = true; }
    void DestroyBanner() override;

    void CreateInterstitial(std::string_view unitId) override;
    void LoadInterstitial() override;
    bool IsInterstitialLoaded() const override { return interstitial_.stage == Stage::Loaded; }
    void ShowInterstitial() override;
    void DestroyInterstitial() override;

    void LoadRewardedVideo(std::string_view unitId) override;
    bool IsRewardedVideoLoaded() const override { return video_.stage == Stage::Loaded; }
    void ShowRewardedVideo() override;

    bool IsShowingFullScreen() const override { return card_ != Card::None; }

    // --- what shows (tests, the bot) ---
    Card card() const { return card_; }
    // Real seconds left on the card's countdown.
    float cardSecondsLeft() const { return cardLeft_; }
    // The card's close button; nullptr when no card is up.
    Button* closeButton() const;
    bool IsBannerVisible() const;
    // The banner strip's object (nullptr before the first banner).
    GameObject* bannerObject() const;
    // Loads started so far, by format.
    int loadsStarted(AdFormat f) const { return loads_[static_cast<int>(f)]; }

    // Closes the card that is up: an early close of a video pays nothing.
    void CloseCard();

    // Delivers the outcomes that are due, then runs the card's countdown.
    void BeginFrame(World& w) override;
    // Escape on a card; fits the banner and the card to the window.
    void LateFrame(World& w) override;

  private:
    enum class Stage { None, Created, Loading, Loaded, Failed };
    struct Slot {
        Stage stage = Stage::None;
        uint32_t load = 0;  // which load a pending outcome belongs to
    };
    struct Pending {
        AdFormat format;
        AdEvent event;
        double due;
        uint32_t load;  // 0: not a load's outcome (closed, rewarded)
    };

    Slot& SlotOf(AdFormat f);
    void StartLoad(AdFormat f);
    void Queue(AdFormat f, AdEvent e, uint32_t load = 0, double delay = 0);
    void BuildUi();
    void OpenCard(Card c);
    void FinishCard(bool watched);
    // The next house ad in turn that fits (the next one at all when none does).
    size_t NextAd();
    void ShowAd(size_t index, Image* picture, Text* title, Text* line);
    void SetCountdown(int seconds);

    World& world_;
    LocalAdOptions options_;
    Slot banner_, interstitial_, video_;
    BannerSize bannerSize_ = BannerSize::Smart;
    bool bannerHidden_ = false;
    uint32_t nextLoad_ = 1;
    int loads_[3] = {0, 0, 0};
    std::vector<Pending> pending_, due_;

    Card card_ = Card::None;
    float cardLeft_ = 0;
    int shownSeconds_ = -1;
    uint64_t cardFrame_ = 0;
    float savedTimeScale_ = 1;
    size_t nextAd_ = 0;
    size_t bannerAd_ = 0;

    Handle<GameObject> canvas_;
    Handle<GameObject> bannerObj_, cardObj_, backdrop_;
    Handle<RectTransform> bannerRect_, backdropRect_;
    Handle<Image> bannerPicture_, cardPicture_, barBack_, barFill_;
    Handle<Text> bannerTitle_, bannerLine_, cardTitle_, cardLine_, countdown_, bannerTag_, cardTag_;
    std::string Say(std::string_view text) const;
    Handle<Button> close_;
};

}  // namespace engine
