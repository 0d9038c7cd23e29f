#pragma once
// The settings panel of the home screen (opened at time scale 1): the sound
// and music switches, the store links (rate, more games, share; a link without
// an address is not shown) and a close button.
//
// Keys: the arrows and Tab move the focus, Enter presses the focused button or
// check box, Left / Right move a focused slider; Escape closes; S and M flip
// the switches, F reduced flashing, H house ads, L the language; C (Y on a controller) opens the
// Credits page. None while the controls or Credits page is open over it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/PanelControls.h"
#include "menus/PanelCredits.h"
#include "shell/SavedKeys.h"

namespace game {

class PanelSetting final : public engine::Component {
  public:
    // Set in the scene: the check boxes of the switches (each the image of its own button).
    engine::Handle<engine::Image> checkSound;
    engine::Handle<engine::Image> checkMusic;
    engine::Handle<engine::Button> btnExit;
    // The reduced-flashing switch (its button's image) and the music and sound volume sliders.
    engine::Handle<engine::Image> checkFlashing;
    // The relaxed hearts rule's switch (its button's image).
    engine::Handle<engine::Image> checkRelaxed;
    engine::Handle<engine::Slider> sliderMusic, sliderSound;
    // The Credits page (a child of this panel) and its button.
    engine::Handle<PanelCredits> panelCredits;
    engine::Handle<engine::Button> btnCredits;
    // The house-ads switch (its button's image) and the link buttons, laid out in a row.
    engine::Handle<engine::Image> checkHouseAds;
    // The display switches (their rows show only where there is a window to set).
    engine::Handle<engine::Image> checkFullscreen, checkVsync;
    // The language button and its text (the language's own name).
    engine::Handle<engine::Button> btnLanguage;
    engine::Handle<engine::Text> txtLanguage;
    // The online scores switch (its row shows only when a score server is known).
    engine::Handle<engine::Image> checkOnline;
    engine::Handle<engine::Button> btnRate, btnMoreGames, btnShare, btnControls;
    // The controls page, opened over this panel by its button.
    engine::Handle<PanelControls> panelControls;
    static constexpr float kLinkSpacing = 140;
    float linkSpacing = kLinkSpacing;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // GameManager's ChangeSound / ChangeMusic on the pressed button's own image. No press
    // feedback.
    void ClickSound(engine::GameObject* button);
    void ClickMusic(engine::GameObject* button);
    // Flips the "reducedFlashing" setting and shows it on the pressed button's image.
    void ClickFlashing(engine::GameObject* button);
    // Flips "House ads" (the saved "RemoveAds").
    void ClickHouseAds(engine::GameObject* button);
    // Press feedback, then the controls page.
    void ClickControls(engine::GameObject* button);
    // Flip fullscreen and vsync (kept in the settings file).
    void ClickFullscreen(engine::GameObject* button);
    void ClickVsync(engine::GameObject* button);
    // The next language of kLanguages: kept as "language" in the settings file, and every label
    // shows it at once.
    void ClickLanguage(engine::GameObject* button);
    // Flips "onlineScores" (kept in the settings file).
    void ClickOnline(engine::GameObject* button);
    // Flips the saved "relaxedHearts": a hit costs a heart and the ship comes back while any are left.
    void ClickRelaxed(engine::GameObject* button);
    // Slider changes: the saved volume in percent; the music's at once.
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    // Press feedback, then Hide.
    void ClickExit(engine::GameObject* button);
    // Press feedback, then the Credits page over the dialog.
    void ClickCredits(engine::GameObject* button);
    // Press feedback, then the advertising service's RateApp, MoreGame or ShareApp.
    void ClickRate(engine::GameObject* button);
    void ClickMoreGames(engine::GameObject* button);
    void ClickShare(engine::GameObject* button);

  private:
    // Both on/off switches of the saved keys as they stand.
    void ShowFlashing();
    void ShowLanguage();
    void ShowOnline();
    // Shows the links that have an address, side by side around the middle.
    void ArrangeLinks();
    void ShowSwitch(engine::Image* check, const SavedKey& key);

    uint64_t openFrame_ = 0;
    // The last frame the Credits page was open.
    uint64_t creditsFrame_ = 0;
};

}  // namespace game
