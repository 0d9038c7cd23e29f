#include "scene/GameplayScene.h"

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/BackgroundScroller.h"
#include "level/LevelLoader.h"
#include "level/LoadingManager.h"
#include "menus/MenuNotice.h"
#include "scene/MenuScene.h"
#include "scene/ParticleEffects.h"
#include "scene/UiBuild.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "session/HudPips.h"
#include "shell/FieldFeedback.h"
#include "shell/GameManager.h"
#include "shell/LocalText.h"
#include "shell/Translations.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Color kLoadingBack{0.04f, 0.05f, 0.13f, 1};
constexpr int kPips = 5;
// Screen-sized background pieces, world units.
constexpr float kBgWidth = 7.2f;
// Both the spacing of the background pieces and the height told to the scroller, so the two cannot
// drift apart.
constexpr float kBgHeight = 12.8f;

// The text starts empty: fixed captions set theirs right after the call, the rest is left to the
// component that gets the pointer.
engine::Text* Label(World& w, GameObject* parent, const char* name, int fontSize, Vec2 size, Vec2 pos,
                    engine::TextAlign align, Vec2 anchor = {0.5f, 0.5f}, Color c = kWhite) {
    return UiLabel(w, parent, name, "", fontSize, size, pos, c, align, anchor);
}

HudPips* Pips(World& w, GameObject* parent, const char* name, Vec2 pos, Vec2 anchor) {
    constexpr float kPip = 22, kGap = 6;
    // Each pip takes a cell of 22 + 6 = 28 units, so five make a row 140 wide, with half a gap
    // left over at either end.
    GameObject* row = UiRect(w, parent, name, {kPips * (kPip + kGap), kPip}, pos, anchor);
    for (int i = 0; i < kPips; ++i) {
        const std::string n = "Pip" + std::to_string(i);
        // Subtracting (5 - 1) / 2 = 2 centres the row: pips 0 to 4 sit at x = -56, -28, 0, 28 and
        // 56.
        UiPicture(w, row, n.c_str(), "pip_off", {kPip, kPip},
                  {(static_cast<float>(i) - (kPips - 1) / 2.f) * (kPip + kGap), 0});
    }
    // Added after the loop, so the row already has its pips as children when the component
    // arrives.
    return row->AddComponent<HudPips>();
}

// The display along the top of the screen, on its backing strip: lives, rockets, score, map
// number and the pause button; under them the labelled pip rows of the mana towards the next
// rocket and of the weapon level.
GameObject* BuildHud(World& w, GamePlayManager& s, GameObject* panel) {
    constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1};
    constexpr float kStrip = kHudStripHeight;
    GameObject* hud = UiRect(w, panel, "Hud", {kCanvasSize.x, kStrip}, {0, -kStrip / 2}, {0.5f, 1});
    auto* strip = UiPicture(w, hud, "Strip", "hud_strip", {kCanvasSize.x, kStrip}, {});
    strip->preserveAspect = false;
    UiPicture(w, hud, "IconHealth", "icon_heart", {44, 44}, {36, -34}, kTopLeft);
    s.txtHealth = Label(w, hud, "TxtHealth", 34, {80, 44}, {104, -34}, engine::TextAlign::Left, kTopLeft);
    UiPicture(w, hud, "IconRocket", "icon_rocket", {48, 48}, {176, -34}, kTopLeft);
    s.txtRocket = Label(w, hud, "TxtRocket", 34, {80, 44}, {244, -34}, engine::TextAlign::Left, kTopLeft);
    // No text under 22 units: 11 CSS px on a 360-px-wide phone.
    Label(w, hud, "LabelMana", 22, {180, 30}, {104, -82}, engine::TextAlign::Left, kTopLeft, kSky)
        ->gameObject()
        .AddComponent<LocalText>("hud.nextRocket");
    s.pipsMana = Pips(w, hud, "PipsMana", {268, -82}, kTopLeft);
    s.txtMana = Label(w, hud, "TxtMana", 22, {44, 30}, {368, -82}, engine::TextAlign::Left, kTopLeft);
    Label(w, hud, "LabelBullet", 22, {180, 30}, {104, -122}, engine::TextAlign::Left, kTopLeft, kSky)
        ->gameObject()
        .AddComponent<LocalText>("hud.weapon");
    s.pipsBullet = Pips(w, hud, "PipsBullet", {268, -122}, kTopLeft);
    s.txtBullet =
        Label(w, hud, "TxtBullet", 26, {44, 30}, {368, -122}, engine::TextAlign::Left, kTopLeft, kGold);
    s.txtScore = Label(w, hud, "TxtScore", 32, {240, 44}, {-210, -34}, engine::TextAlign::Left, kTopRight);
    s.txtMap = Label(w, hud, "TxtMap", 28, {240, 40}, {-210, -78}, engine::TextAlign::Left, kTopRight);
    // Below the pause button, so it may run on to the right edge.
    s.txtRule =
        Label(w, hud, "TxtRule", 22, {300, 30}, {-180, -122}, engine::TextAlign::Left, kTopRight, kSky);
    // Under the strip: the save stopped being written during play.
    AddMenuNotice(w, hud, {0, -kStrip - 34}, {680, 60}, {0.5f, 1}, 22)->saveLineOnly = true;
    // 88 units: 44 CSS px, a thumb's width, on a 360-px-wide phone.
    GameObject* pause = UiRect(w, hud, "BtnPause", {88, 88}, {-52, -46}, kTopRight);
    pause->AddComponent<engine::Image>("icon_pause")->preserveAspect = true;
    auto* button = pause->AddComponent<engine::Button>();
    engine::Handle<GamePlayManager> session(&s);
    button->AddListener([session, pause] {
        if (GamePlayManager* m = session.get()) m->ClickPause(pause);
    });
    return hud;
}

engine::Prefab MarkerTemplate(std::string name, std::string sprite) {
    // The sprite name is captured by value, since the template is run long after this function's
    // arguments are gone.
    return engine::Prefab(std::move(name), [sprite](GameObject& o) {
        o.AddComponent<engine::RectTransform>(Vec2{96, 96});
        auto* img = o.AddComponent<engine::Image>(sprite);
        // Markers lie over the field, so they must let touches through to what is below.
        img->raycastTarget = false;
        // Only the image is off, not the object: a new marker is active but unseen until its image
        // is enabled.
        img->SetEnabled(false);
    });
}

constexpr float kLoaderY = 4.f;
constexpr float kMeteorParentY = 17.f;

void BuildBackground(World& w, LevelLoader& loader, GameObject* field) {
    GameObject* bg = w.CreateObject("Background", field);
    bg->AddComponent<BackgroundScroller>()->pieceHeight = kBgHeight;
    // Three pieces: the two that fill the field and one more, so that the letterbox bars of a
    // tall window, which show the backdrop too, are always covered.
    for (int i = 0; i < 3; ++i) {
        GameObject* piece = w.CreateObject("Bg" + std::to_string(i), bg);
        // The centres start at y = 0, 12.8 and 25.6, so the spare piece waits above the other two.
        piece->SetLocalPosition({0, kBgHeight * static_cast<float>(i), 0});
        // A hair taller than the step between pieces, so no seam shows where they meet.
        auto* r = piece->AddComponent<engine::SpriteRenderer>("bg_space1", kBgWidth, kBgHeight + 0.04f);
        // A layer of its own keeps the backdrop apart from the sorting orders used by the sprites
        // of the field.
        r->sortingLayer = engine::SpriteRenderer::kBackdropLayer;
    }
    loader.trnBg = bg;
    loader.matsBg = {"bg_space1", "bg_space2", "bg_space3", "bg_space4"};
}

// Pools of sparks and score pop-ups, and the blast's flash over the field (under the display).
void BuildFeedback(World& w, GameObject* field, GameObject* ui) {
    constexpr int kSparks = 16, kPopups = 10;
    auto* fx = field->AddComponent<FieldFeedback>();
    // The sparks where a bullet hits: a few short-lived specks, played again and again.
    const ParticleEffects& effects = ParticleEffects::Of(w);
    GameObject* sparks = w.CreateObject("HitSparks", field);
    for (int i = 0; i < kSparks; ++i)
        fx->bursts.emplace_back(w.CreateObject("Sparks", sparks)
                                    ->AddComponent<engine::ParticleSystem>(effects.Settings("hit_sparks")));
    GameObject* popups = UiRect(w, ui, "Popups", kCanvasSize, {});
    for (int i = 0; i < kPopups; ++i)
        fx->popups.emplace_back(Label(w, popups, "Popup", 30, {160, 40}, {}, engine::TextAlign::Center));
    GameObject* flash = UiRect(w, ui, "Flash", kCanvasSize, {});
    auto* white = flash->AddComponent<engine::Image>("", Color{1, 1, 1, 0});
    white->raycastTarget = false;
    fx->flash = white;
}

// Markers and the wave banner: UI over the field, under the display and the panels.
void BuildFieldUi(World& w, GamePlay& gp, GameObject* field) {
    GameObject* ui = w.CreateObject("FieldCanvas", field);
    // The negative order puts this canvas behind the one with the display and panels. As a child
    // of the field it is also shown and hidden with it.
    ui->AddComponent<engine::Canvas>(-10);
    gp.trnsUnSafe = UiRect(w, ui, "UnSafe", kCanvasSize, {});
    gp.trnsSafe = UiRect(w, ui, "Safe", kCanvasSize, {});
    gp.imgSafe = MarkerTemplate("MarkerSafe", "marker_safe");
    gp.imgUnSafe = MarkerTemplate("MarkerDanger", "marker_danger");
    GameObject* banner = UiRect(w, ui, "Banner", {600, 200}, {0, 180});
    auto* ribbon = UiPicture(w, banner, "Ribbon", "banner", {600, 120}, {0, 40});
    // The ribbon's image alone is off; the banner object stays active, so its two texts can show
    // without the ribbon.
    ribbon->SetEnabled(false);
    gp.imgBanner = ribbon;
    gp.txtInfo = Label(w, banner, "TxtInfo", 44, {560, 70}, {0, 44}, engine::TextAlign::Center);
    gp.txtWave =
        Label(w, banner, "TxtWave", 40, {600, 60}, {0, -56}, engine::TextAlign::Center, {0.5f, 0.5f}, kGold);
    BuildFeedback(w, field, ui);
}

LoadingManager* BuildLoading(World& w, GameObject* canvas, GameObject* logo) {
    GameObject* screen = UiRect(w, canvas, "LoadingManager", kCanvasSize, {});
    // Hidden before LoadingManager is added, so the component cannot wake until the fields set
    // below are in place.
    screen->SetActive(false);
    screen->AddComponent<engine::Image>("", kLoadingBack);
    auto* lm = screen->AddComponent<LoadingManager>();
    lm->txtTips = Label(w, screen, "TxtTips", 30, {640, 140}, {0, -200}, engine::TextAlign::Center);
    // Twenty units wider than the bar's full length, which leaves a margin of 10 on each side of
    // it.
    GameObject* back = UiRect(w, screen, "ProgressBack", {lm->maxDx + 20, 40}, {0, -380});
    back->AddComponent<engine::Image>("progress_back")->raycastTarget = false;
    // Anchored and pivoted at the left edge, so a growing width extends the bar to the right only.
    // With a maxDx of 600, say, the back is 620 wide and the full bar runs from 10 to 610.
    GameObject* fill = UiRect(w, back, "ProgressFill", {0, 28}, {10, 0}, {0, 0.5f}, {0, 0.5f});
    fill->AddComponent<engine::Image>("progress_fill")->raycastTarget = false;
    lm->imgProgress = fill->GetComponent<engine::RectTransform>();
    lm->trnLogo = logo;
    return lm;
}

}  // namespace

GameplayParts BuildGameplay(World& w, GameManager& gm, GameObject* canvas, GameObject* panel,
                            GameObject* field, GameObject* logo) {
    if (!panel) {
        panel = w.CreateObject("GamePlayManager", canvas);
        panel->AddComponent<engine::RectTransform>(kCanvasSize);
    }
    if (!field) field = w.CreateObject("GamePlay");
    // Nothing wakes before it is wired.
    const bool panelShown = panel->activeSelf();
    panel->SetActive(false);
    field->SetActive(false);

    GameplayParts parts;
    parts.session = panel->AddComponent<GamePlayManager>();
    parts.hud = BuildHud(w, *parts.session, panel);
    parts.pauseButton = parts.hud->FindChild("BtnPause");

    parts.gamePlay = field->AddComponent<GamePlay>();
    GameObject* loaderObj = w.CreateObject("LoadMap", field);
    loaderObj->SetLocalPosition({0, kLoaderY, 0});  // grid row 0 near the top; rows hang below
    parts.loadMap = loaderObj->AddComponent<LevelLoader>();
    BuildBackground(w, *parts.loadMap, field);
    field->GetChild(field->childCount() - 1)->SetAsFirstSibling();  // the background draws first
    GameObject* meteors = w.CreateObject("Meteor", field);
    // High above the field: side meteors start 12 units beside it and cross the screen diagonally.
    meteors->SetLocalPosition({0, kMeteorParentY, 0});
    parts.gamePlay->trnMeteors = meteors;
    parts.loadMap->trnMeteors = meteors;
    BuildFieldUi(w, *parts.gamePlay, field);

    parts.loading = BuildLoading(w, canvas, logo);
    parts.loading->loadMap = parts.loadMap;

    parts.session->gamePlay = parts.gamePlay;
    parts.gamePlay->gamePlayManager = parts.session;
    parts.gamePlay->loadingManager = parts.loading;

    gm.gamePlayManager = panel;
    gm.playField = field;
    engine::Handle<LevelLoader> loader(parts.loadMap);
    engine::Handle<LoadingManager> loading(parts.loading);
    gm.loadManager.resetData = [loader] {
        if (LevelLoader* l = loader.get()) l->ResetData();
    };
    gm.loadManager.init = [loading] {
        if (LoadingManager* l = loading.get()) l->Init();
    };
    gm.sessionScore = [&w] {
        const GamePlayManager* s = GamePlayManager::In(w);
        return s ? s->score : 0;
    };

    // The session wakes first (its display, its listener); showing it shows the field, whose
    // first wake hides it again and resets the session.
    panel->SetActive(true);
    if (!panelShown) panel->SetActive(false);
    return parts;
}

}  // namespace game
