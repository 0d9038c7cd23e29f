#include "scene/PanelScene.h"

#include <functional>
#include <string_view>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "session/GamePlayManager.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"
#include "session/PanelPause.h"
#include "session/PanelSetting.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Vec2 kScreen{720, 1280};
constexpr Vec2 kDialog{600, 700};
constexpr Vec2 kRoundButton{124, 124};
constexpr Vec2 kWideButton{380, 110};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1, 0.86f, 0.3f, 1};
constexpr Color kSky{0.62f, 0.86f, 1, 1};
constexpr Color kRed{1, 0.42f, 0.38f, 1};
constexpr Color kDim{0.55f, 0.62f, 0.8f, 1};
constexpr Color kBackdrop{0.01f, 0.02f, 0.08f, 0.62f};
constexpr Color kPlate{0.04f, 0.05f, 0.16f, 1};

// A button's action: gets the button's own object.
using Action = std::function<void(GameObject*)>;

GameObject* Rect(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 pos = {}) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>(size)->SetAnchoredPosition(pos);
    return o;
}

engine::Image* Picture(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size,
                       Vec2 pos, bool takesPresses = false) {
    auto* img = Rect(w, parent, name, size, pos)->AddComponent<engine::Image>(sprite);
    img->raycastTarget = takesPresses;
    img->preserveAspect = true;
    return img;
}

engine::Text* Label(World& w, GameObject* parent, const char* name, std::string_view text, int fontSize,
                    Vec2 size, Vec2 pos, Color c = kWhite,
                    engine::TextAlign align = engine::TextAlign::Center) {
    auto* t = Rect(w, parent, name, size, pos)->AddComponent<engine::Text>(text, fontSize, c);
    t->raycastTarget = false;
    t->alignment = align;
    t->SetBold(true);
    return t;
}

// A full-screen panel, inactive: a dimmed backdrop that takes every press behind the dialog.
GameObject* Backdrop(World& w, GameObject* parent, const char* name, GameObject** bg = nullptr) {
    GameObject* panel = Rect(w, parent, name, kScreen);
    panel->SetActive(false);
    GameObject* back = Rect(w, panel, "Bg", kScreen);
    back->AddComponent<engine::Image>("", kBackdrop);
    if (bg) *bg = back;
    return panel;
}

// The dialog frame; it takes presses, so a tap on it is not a tap on the backdrop. A `solid`
// dialog hides whatever lies under it (the frame itself is translucent).
GameObject* Dialog(World& w, GameObject* panel, Vec2 size = kDialog, Vec2 pos = {0, 40}, bool solid = false) {
    if (solid) {
        constexpr float kInset = 30;  // inside the frame's rounded corners
        GameObject* plate = Rect(w, panel, "Plate", {size.x - 2 * kInset, size.y - 2 * kInset}, pos);
        plate->AddComponent<engine::Image>("", kPlate);
    }
    GameObject* d = Rect(w, panel, "Dialog", size, pos);
    d->AddComponent<engine::Image>("panel");
    return d;
}

Button* Bind(Button* b, Action action) {
    GameObject* o = &b->gameObject();
    b->AddListener([o, action = std::move(action)] { action(o); });
    return b;
}

// A round icon button with a caption under it.
Button* RoundButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                    std::string_view caption, Vec2 pos, Action action) {
    GameObject* o = Rect(w, parent, name, kRoundButton, pos);
    o->AddComponent<engine::Image>("button_round");
    Picture(w, o, "Icon", icon, {70, 70}, {0, 2});
    Label(w, parent, "Caption", caption, 24, {180, 34}, {pos.x, pos.y - kRoundButton.y / 2 - 24}, kSky);
    return Bind(o->AddComponent<Button>(), std::move(action));
}

// A wide button with an optional icon left of its label.
Button* WideButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                   std::string_view label, Vec2 pos, Action action) {
    GameObject* o = Rect(w, parent, name, kWideButton, pos);
    o->AddComponent<engine::Image>("button");
    if (icon.empty()) {
        Label(w, o, "Text", label, 42, {kWideButton.x - 40, 70}, {0, 4});
    } else {
        Picture(w, o, "Icon", icon, {60, 60}, {-135, 4});
        Label(w, o, "Text", label, 40, {280, 70}, {35, 4});
    }
    auto* b = o->AddComponent<Button>();
    b->pressedSprite = "button_pressed";
    return Bind(b, std::move(action));
}

// One switch row: icon, name and the check box, which is the switch's button.
engine::Image* SwitchRow(World& w, GameObject* parent, const char* name, std::string_view icon,
                         std::string_view label, float y, Action action) {
    GameObject* row = Rect(w, parent, name, {480, 90}, {0, y});
    Picture(w, row, "Icon", icon, {64, 64}, {-190, 0});
    Label(w, row, "Label", label, 40, {240, 60}, {-20, 0}, kWhite, engine::TextAlign::Left);
    GameObject* box = Rect(w, row, "Check", {80, 80}, {190, 0});
    auto* img = box->AddComponent<engine::Image>("check_on");
    img->preserveAspect = true;
    Bind(box->AddComponent<Button>(), std::move(action));
    return img;
}

template <typename P>
Action Call(P* panel, void (P::*fn)(GameObject*)) {
    engine::Handle<P> h(panel);
    return [h, fn](GameObject* button) {
        if (P* p = h.get()) (p->*fn)(button);
    };
}

PanelPause* BuildPause(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelPause");
    auto* p = panel->AddComponent<PanelPause>();
    GameObject* d = Dialog(w, panel);
    Label(w, d, "Title", "PAUSED", 64, {520, 90}, {0, 260}, kGold);
    p->checkSound = SwitchRow(w, d, "Sound", "icon_sound", "SOUND", 130, Call(p, &PanelPause::ClickSound));
    p->checkMusic = SwitchRow(w, d, "Music", "icon_music", "MUSIC", 20, Call(p, &PanelPause::ClickMusic));
    p->btnMenu =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-170, -150}, Call(p, &PanelPause::ClickMenu));
    p->btnAgain =
        RoundButton(w, d, "BtnAgain", "icon_replay", "RESTART", {0, -150}, Call(p, &PanelPause::ClickAgain));
    p->btnResume =
        RoundButton(w, d, "BtnResume", "icon_play", "RESUME", {170, -150}, Call(p, &PanelPause::ClickResume));
    return p;
}

PanelComplete* BuildComplete(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelComplete");
    auto* p = panel->AddComponent<PanelComplete>();
    GameObject* d = Dialog(w, panel);
    Picture(w, d, "Star1", "icon_star", {96, 96}, {-120, 340});
    Picture(w, d, "Star2", "icon_star", {132, 132}, {0, 366});
    Picture(w, d, "Star3", "icon_star", {96, 96}, {120, 340});
    Label(w, d, "Title", "LEVEL COMPLETE", 52, {560, 80}, {0, 240}, kGold);
    p->txtScore = Label(w, d, "TxtScore", "", 44, {520, 64}, {0, 150});
    p->txtHighScore = Label(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 90}, kSky);
    GameObject* reward = Rect(w, d, "Reward", {400, 80}, {0, 0});
    Picture(w, reward, "Icon", "icon_coin", {60, 60}, {-130, 0});
    p->txtCoin = Label(w, reward, "TxtCoin", "", 44, {280, 64}, {40, 0}, kGold);
    p->btnHome =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-170, -160}, Call(p, &PanelComplete::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", "REPLAY", {0, -160},
                                Call(p, &PanelComplete::ClickRestart));
    p->btnNext =
        RoundButton(w, d, "BtnNext", "icon_next", "NEXT", {170, -160}, Call(p, &PanelComplete::ClickNext));
    return p;
}

PanelGameOver* BuildGameOver(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelGameOver");
    auto* p = panel->AddComponent<PanelGameOver>();
    GameObject* d = Dialog(w, panel);
    Label(w, d, "Title", "GAME OVER", 64, {540, 90}, {0, 250}, kRed);
    p->txtScore = Label(w, d, "TxtScore", "", 44, {520, 64}, {0, 150});
    p->txtHighScore = Label(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 90}, kSky);
    p->btnContinues = WideButton(w, d, "BtnContinue", "icon_play", "CONTINUE", {0, -20},
                                 Call(p, &PanelGameOver::ClickContinues));
    p->btnHome =
        RoundButton(w, d, "BtnHome", "icon_home", "HOME", {-120, -180}, Call(p, &PanelGameOver::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", "RESTART", {120, -180},
                                Call(p, &PanelGameOver::ClickRestart));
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
    Label(w, d, "Title", "CONTINUE?", 60, {520, 90}, {0, 250}, kGold);
    Label(w, d, "Info", "KEEP YOUR SCORE AND FLY ON", 28, {520, 44}, {0, 170}, kSky);
    p->btnBuyCoin =
        WideButton(w, d, "BtnBuyCoin", "icon_coin", "500", {0, 50}, Call(p, &PanelMoreLive::ClickBuyCoin));
    p->btnShowVideo = WideButton(w, d, "BtnVideo", "icon_video", "WATCH", {0, -100},
                                 Call(p, &PanelMoreLive::ClickShowVideo));
    Label(w, d, "Hint", "TAP OUTSIDE TO CLOSE", 24, {520, 36}, {0, -250}, kDim);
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
    GameObject* d = Dialog(w, panel, {600, 600}, {0, 20});
    Label(w, d, "Title", "SETTINGS", 60, {520, 90}, {0, 200}, kGold);
    p->checkSound = SwitchRow(w, d, "Sound", "icon_sound", "SOUND", 80, Call(p, &PanelSetting::ClickSound));
    p->checkMusic = SwitchRow(w, d, "Music", "icon_music", "MUSIC", -30, Call(p, &PanelSetting::ClickMusic));
    p->btnExit = WideButton(w, d, "BtnExit", "", "OK", {0, -190}, Call(p, &PanelSetting::ClickExit));
    return p;
}

}  // namespace game
