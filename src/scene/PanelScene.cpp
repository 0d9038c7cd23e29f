#include "scene/PanelScene.h"

#include <functional>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "menus/PanelQuit.h"
#include "menus/PanelSetting.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"
#include "session/PanelPause.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Vec2 kDialog{600, 700};
constexpr Color kBackdrop{0.01f, 0.02f, 0.08f, 0.62f};
constexpr Color kPlate{0.04f, 0.05f, 0.16f, 1};

using Action = UiAction;

// A full-screen panel, inactive: a dimmed backdrop that takes every press behind the dialog.
GameObject* Backdrop(World& w, GameObject* parent, const char* name, GameObject** bg = nullptr) {
    GameObject* panel = UiRect(w, parent, name, kCanvasSize);
    panel->SetActive(false);
    GameObject* back = UiRect(w, panel, "Bg", kCanvasSize);
    back->AddComponent<engine::Image>("", kBackdrop);
    if (bg) *bg = back;
    return panel;
}

// The dialog frame; it takes presses, so a tap on it is not a tap on the backdrop. A `solid`
// dialog hides whatever lies under it (the frame itself is translucent).
GameObject* Dialog(World& w, GameObject* panel, Vec2 size = kDialog, Vec2 pos = {0, 40}, bool solid = false) {
    if (solid) {
        constexpr float kInset = 30;  // inside the frame's rounded corners
        GameObject* plate = UiRect(w, panel, "Plate", {size.x - 2 * kInset, size.y - 2 * kInset}, pos);
        plate->AddComponent<engine::Image>("", kPlate);
    }
    GameObject* d = UiRect(w, panel, "Dialog", size, pos);
    d->AddComponent<engine::Image>("panel");
    return d;
}

Button* RoundButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                    std::string_view caption, Vec2 pos, Action action) {
    return UiRoundButton(w, parent, name, icon, caption, pos, std::move(action));
}

Button* WideButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                   std::string_view label, Vec2 pos, Action action) {
    return UiWideButton(w, parent, name, icon, label, pos, std::move(action));
}

// One switch row: icon, name and the check box, which is the switch's button.
engine::Image* SwitchRow(World& w, GameObject* parent, const char* name, std::string_view icon,
                         std::string_view label, float y, Action action, int fontSize = 32) {
    GameObject* row = UiRect(w, parent, name, {480, 90}, {0, y});
    if (icon.empty()) {
        UiLabel(w, row, "Label", label, fontSize, {370, 60}, {-55, 0}, kWhite, engine::TextAlign::Left);
    } else {
        UiPicture(w, row, "Icon", icon, {64, 64}, {-190, 0});
        UiLabel(w, row, "Label", label, 40, {240, 60}, {-20, 0}, kWhite, engine::TextAlign::Left);
    }
    GameObject* box = UiRect(w, row, "Check", {80, 80}, {190, 0});
    auto* img = box->AddComponent<engine::Image>("check_on");
    img->preserveAspect = true;
    UiBind(box->AddComponent<Button>(), std::move(action));
    return img;
}

// A volume slider under a switch row: the track takes the presses, the knob rides on it.
engine::Slider* SliderRow(World& w, GameObject* parent, const char* name, float y) {
    constexpr Vec2 kTrack{360, 30};
    GameObject* row = UiRect(w, parent, name, {480, 60}, {0, y});
    UiLabel(w, row, "Label", "VOLUME", 22, {110, 40}, {-185, 0}, kSky, engine::TextAlign::Left);
    GameObject* track = UiRect(w, row, "Track", kTrack, {60, 0});
    track->AddComponent<engine::Image>("progress_back");
    auto* slider = track->AddComponent<engine::Slider>();
    GameObject* fill = UiRect(w, track, "Fill", {kTrack.x, kTrack.y - 10}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    fill->AddComponent<engine::Image>("progress_fill")->raycastTarget = false;
    slider->fill = &engine::RectTransform::Of(*fill);
    UiPicture(w, track, "Knob", "button_round", {46, 46}, {});
    slider->knob = &engine::RectTransform::Of(*track->FindChild("Knob"));
    return slider;
}

// The panel's keys and pad: a focus over `controls` (buttons and sliders, in Tab order) that
// starts on `start` (nullptr: the first usable one) each time the panel opens.
template <typename... C>
engine::FocusNavigator* AddPanelKeys(GameObject* panel, Button* start, C*... controls) {
    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    (keys->Add(controls), ...);
    if (start) keys->startFocus = [b = engine::Handle<Button>(start)] { return b.get(); };
    return keys;
}

// The button of a switch row's check box.
Button* CheckButton(engine::Image* check) {
    return check->gameObject().GetComponent<Button>();
}

template <typename P>
Action Call(P* panel, void (P::*fn)(GameObject*)) {
    return UiCall(panel, fn);
}

PanelPause* BuildPause(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelPause");
    auto* p = panel->AddComponent<PanelPause>();
    GameObject* d = Dialog(w, panel);
    UiLabel(w, d, "Title", "PAUSED", 64, {520, 90}, {0, 260}, kGold);
    p->checkSound = SwitchRow(w, d, "Sound", "icon_sound", "SOUND", 130, Call(p, &PanelPause::ClickSound));
    p->checkMusic = SwitchRow(w, d, "Music", "icon_music", "MUSIC", 20, Call(p, &PanelPause::ClickMusic));
    p->btnMenu =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-170, -150}, Call(p, &PanelPause::ClickMenu));
    p->btnAgain =
        RoundButton(w, d, "BtnAgain", "icon_replay", "RESTART", {0, -150}, Call(p, &PanelPause::ClickAgain));
    p->btnResume =
        RoundButton(w, d, "BtnResume", "icon_play", "RESUME", {170, -150}, Call(p, &PanelPause::ClickResume));
    AddPanelKeys(panel, p->btnResume.get(), CheckButton(p->checkSound.get()),
                 CheckButton(p->checkMusic.get()), p->btnMenu.get(), p->btnAgain.get(), p->btnResume.get());
    return p;
}

PanelComplete* BuildComplete(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelComplete");
    auto* p = panel->AddComponent<PanelComplete>();
    GameObject* d = Dialog(w, panel);
    p->imgStars = {UiPicture(w, d, "Star1", "icon_star", {96, 96}, {-120, 340}),
                   UiPicture(w, d, "Star2", "icon_star", {132, 132}, {0, 366}),
                   UiPicture(w, d, "Star3", "icon_star", {96, 96}, {120, 340})};
    UiLabel(w, d, "Title", "LEVEL COMPLETE", 52, {560, 80}, {0, 240}, kGold);
    p->txtScore = UiLabel(w, d, "TxtScore", "", 44, {520, 64}, {0, 150});
    p->txtHighScore = UiLabel(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 90}, kSky);
    GameObject* reward = UiRect(w, d, "Reward", {400, 80}, {0, 0});
    UiPicture(w, reward, "Icon", "icon_coin", {60, 60}, {-130, 0});
    p->txtCoin = UiLabel(w, reward, "TxtCoin", "", 44, {280, 64}, {40, 0}, kGold);
    p->btnHome =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-170, -160}, Call(p, &PanelComplete::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", "REPLAY", {0, -160},
                                Call(p, &PanelComplete::ClickRestart));
    p->btnNext =
        RoundButton(w, d, "BtnNext", "icon_next", "NEXT", {170, -160}, Call(p, &PanelComplete::ClickNext));
    AddPanelKeys(panel, p->btnNext.get(), p->btnHome.get(), p->btnRestart.get(), p->btnNext.get());
    return p;
}

PanelGameOver* BuildGameOver(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelGameOver");
    auto* p = panel->AddComponent<PanelGameOver>();
    GameObject* d = Dialog(w, panel);
    UiLabel(w, d, "Title", "GAME OVER", 64, {540, 90}, {0, 250}, kRed);
    p->txtScore = UiLabel(w, d, "TxtScore", "", 44, {520, 64}, {0, 150});
    p->txtHighScore = UiLabel(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 90}, kSky);
    p->btnContinues = WideButton(w, d, "BtnContinue", "icon_play", "CONTINUE", {0, -20},
                                 Call(p, &PanelGameOver::ClickContinues));
    p->btnHome =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-120, -180}, Call(p, &PanelGameOver::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", "RESTART", {120, -180},
                                Call(p, &PanelGameOver::ClickRestart));
    AddPanelKeys(panel, nullptr, p->btnContinues.get(), p->btnHome.get(), p->btnRestart.get());
    return p;
}

PanelMoreLive* BuildMoreLive(World& w, GameObject* parent, PanelGameOver& gameOver) {
    GameObject* bg = nullptr;
    GameObject* panel = Backdrop(w, parent, "PanelMoreLive", &bg);
    auto* p = panel->AddComponent<PanelMoreLive>();
    p->goBg = bg;
    p->panelGameOver = &gameOver;
    // Over the game-over dialog, hiding it.
    GameObject* d = Dialog(w, panel, kDialog, {0, 40}, /*solid=*/true);
    UiLabel(w, d, "Title", "CONTINUE?", 60, {520, 90}, {0, 285}, kGold);
    UiLabel(w, d, "Info", "KEEP YOUR SCORE AND FLY ON", 28, {520, 44}, {0, 215}, kSky);
    p->txtPurse = UiLabel(w, d, "TxtPurse", "", 30, {520, 40}, {0, 172}, kGold);
    p->btnBuyCoin =
        WideButton(w, d, "BtnBuyCoin", "icon_coin", "500", {0, 100}, Call(p, &PanelMoreLive::ClickBuyCoin));
    p->txtMissing = UiLabel(w, d, "TxtMissing", "", 22, {520, 30}, {0, 28}, kRed);
    p->btnShowVideo = WideButton(w, d, "BtnVideo", "icon_video", "WATCH", {0, -45},
                                 Call(p, &PanelMoreLive::ClickShowVideo));
    p->txtVideo = UiLabel(w, d, "TxtVideo", "", 22, {520, 30}, {0, -117}, kRed);
    // The way out of the run, as on the game-over panel under it.
    constexpr Vec2 kSmallRound{100, 100};
    p->btnHome = UiRoundButton(w, d, "BtnOfferHome", "icon_home", "HOME", {-120, -198},
                               Call(p, &PanelMoreLive::ClickHome), kSmallRound);
    p->btnRestart = UiRoundButton(w, d, "BtnOfferRestart", "icon_replay", "RESTART", {120, -198},
                                  Call(p, &PanelMoreLive::ClickRestart), kSmallRound);
    UiLabel(w, d, "Hint", "TAP OUTSIDE TO CLOSE", 24, {520, 36}, {0, -312}, kDim);
    AddPanelKeys(panel, nullptr, p->btnBuyCoin.get(), p->btnShowVideo.get(), p->btnHome.get(),
                 p->btnRestart.get());
    // The game-over panel's keys wait while the offer is open over it.
    if (auto* under = gameOver.gameObject().GetComponent<engine::FocusNavigator>())
        under->overlays.emplace_back(panel);
    return p;
}

}  // namespace

SessionPanels BuildSessionPanels(World& w, GameObject* parent, GamePlayManager& session) {
    SessionPanels panels;
    panels.pause = BuildPause(w, parent);
    panels.complete = BuildComplete(w, parent);
    panels.gameOver = BuildGameOver(w, parent);
    panels.moreLive = BuildMoreLive(w, parent, *panels.gameOver);
    panels.gameOver->moreLive = panels.moreLive;
    session.panelPause = &panels.pause->gameObject();
    session.panelComplete = &panels.complete->gameObject();
    session.panelGameOver = &panels.gameOver->gameObject();
    return panels;
}

PanelSetting* BuildSettingPanel(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelSetting");
    auto* p = panel->AddComponent<PanelSetting>();
    GameObject* d = Dialog(w, panel, {600, 1080}, {0, 20});
    UiLabel(w, d, "Title", "SETTINGS", 60, {520, 90}, {0, 445}, kGold);
    p->checkSound = SwitchRow(w, d, "Sound", "icon_sound", "SOUND", 350, Call(p, &PanelSetting::ClickSound));
    engine::Handle<PanelSetting> self(p);
    p->sliderSound = SliderRow(w, d, "SoundVolume", 280);
    p->sliderSound->AddListener([self](float v) {
        if (PanelSetting* s = self.get()) s->SetSoundVolume(v);
    });
    p->checkMusic = SwitchRow(w, d, "Music", "icon_music", "MUSIC", 195, Call(p, &PanelSetting::ClickMusic));
    p->sliderMusic = SliderRow(w, d, "MusicVolume", 125);
    p->sliderMusic->AddListener([self](float v) {
        if (PanelSetting* s = self.get()) s->SetMusicVolume(v);
    });
    p->checkFlashing =
        SwitchRow(w, d, "Flashing", "", "REDUCED FLASHING", 35, Call(p, &PanelSetting::ClickFlashing));
    p->checkRelaxed = SwitchRow(w, d, "Relaxed", "", "RELAXED: HEARTS ARE LIVES", -55,
                                Call(p, &PanelSetting::ClickRelaxed), 25);
    Button* rate =
        RoundButton(w, d, "BtnRate", "icon_star", "RATE", {-170, -200}, Call(p, &PanelSetting::ClickRate));
    Button* more = RoundButton(w, d, "BtnMoreGames", "icon_games", "MORE GAMES", {0, -200},
                               Call(p, &PanelSetting::ClickMoreGames));
    Button* share =
        RoundButton(w, d, "BtnShare", "icon_share", "SHARE", {170, -200}, Call(p, &PanelSetting::ClickShare));
    p->btnExit = WideButton(w, d, "BtnExit", "", "OK", {0, -400}, Call(p, &PanelSetting::ClickExit));
    AddPanelKeys(panel, nullptr, CheckButton(p->checkSound.get()), p->sliderSound.get(),
                 CheckButton(p->checkMusic.get()), p->sliderMusic.get(), CheckButton(p->checkFlashing.get()),
                 CheckButton(p->checkRelaxed.get()), rate, more, share, p->btnExit.get());
    return p;
}

PanelQuit* BuildQuitPanel(World& w, GameObject* parent) {
    GameObject* bg = nullptr;
    GameObject* panel = Backdrop(w, parent, "PanelQuit", &bg);
    auto* p = panel->AddComponent<PanelQuit>();
    p->goBg = bg;
    GameObject* d = Dialog(w, panel, {560, 420}, {0, 40}, /*solid=*/true);
    UiLabel(w, d, "Title", "QUIT THE GAME?", 46, {500, 70}, {0, 105}, kGold);
    UiLabel(w, d, "Info", "YOUR PROGRESS IS SAVED", 26, {500, 40}, {0, 40}, kSky);
    p->btnNo = UiButton(w, d, "BtnNo", "button", {220, 100}, {-120, -90});
    UiLabel(w, &p->btnNo->gameObject(), "Text", "NO", 40, {200, 70}, {0, 4});
    UiBind(p->btnNo.get(), Call(p, &PanelQuit::ClickNo));
    p->btnYes = UiButton(w, d, "BtnYes", "button", {220, 100}, {120, -90});
    UiLabel(w, &p->btnYes->gameObject(), "Text", "YES", 40, {200, 70}, {0, 4});
    UiBind(p->btnYes.get(), Call(p, &PanelQuit::ClickYes));
    // Enter on a quit question that was never moved keeps the game.
    AddPanelKeys(panel, p->btnNo.get(), p->btnNo.get(), p->btnYes.get());
    return p;
}

}  // namespace game
