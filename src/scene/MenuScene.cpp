#include "scene/MenuScene.h"

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "menus/HomeManager.h"
#include "menus/MenuNotice.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelQuit.h"
#include "menus/PanelSetting.h"
#include "menus/ShopManager.h"
#include "menus/Slide.h"
#include "menus/UpgradeManager.h"
#include "scene/ControlsScene.h"
#include "scene/PanelScene.h"
#include "scene/UiBuild.h"
#include "shell/Extensions.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Vec2 kWideButton{420, 110};
// A menu backdrop's size in canvases: covers windows from 0.32 to 1.0 wide per unit of height.
constexpr float kBackdropScale = 1.78f;
constexpr Vec2 kRoundButton{112, 112};
// The carousel's window and the spacing of its slides, canvas pixels.
constexpr Vec2 kSlideWindow{580, 160};
// One copy of the information strip's message; the strip holds four side by side.
constexpr float kInfoCopy = 460;

// A full-screen panel on a space background. The background is larger than the canvas (its
// shape kept) and fills the letterbox bars of a tall or a wide window as well.
GameObject* ScreenPanel(World& w, GameObject* canvas, const char* name, std::string_view background) {
    GameObject* p = UiRect(w, canvas, name, kCanvasSize);
    GameObject* back =
        UiRect(w, p, "Backdrop", {kCanvasSize.x * kBackdropScale, kCanvasSize.y * kBackdropScale});
    auto* image = back->AddComponent<engine::Image>(background);
    image->drawsOverBars = true;
    return p;
}

// A window that cuts the drawing of its subtree to its rectangle: a scroll view that nobody
// drags and that takes no presses.
GameObject* ClipWindow(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 pos) {
    GameObject* o = UiRect(w, parent, name, size, pos);
    auto* clip = o->AddComponent<engine::ScrollView>();
    clip->catchesPresses = false;
    clip->SetEnabled(false);
    return o;
}

// --- home screen ---

struct Picture {
    const char* sprite;
    Vec2 size;
    Vec2 pos;
};

struct SlideCard {
    const char* name;
    std::vector<Picture> pictures;
    const char* text;
};

// What a new player wants to know, one card each.
const std::vector<SlideCard>& SlideCards() {
    static const std::vector<SlideCard> cards = {
        {"Steer", {{"ship", {66, 74}, {-190, 14}}, {"icon_hand", {58, 58}, {-150, -36}}}, "home.cardSteer"},
        {"Danger",
         {{"egg", {38, 48}, {-235, 0}}, {"bullet_boss", {38, 38}, {-180, 0}}, {"shit", {42, 42}, {-125, 0}}},
         "home.cardDanger"},
        {"Catch",
         {{"drumstick", {46, 46}, {-235, 0}},
          {"coin_gold", {42, 42}, {-182, 0}},
          {"gift_box", {50, 50}, {-125, 0}}},
         "home.cardCatch"},
        {"Modes",
         {{"icon_map", {60, 60}, {-215, 0}}, {"icon_infinity", {60, 60}, {-145, 0}}},
         "home.cardModes"},
    };
    return cards;
}

void BuildSlideCard(World& w, GameObject* list, const SlideCard& card, float x) {
    GameObject* o = UiRect(w, list, card.name, kSlideWindow, {x, 0});
    UiPicture(w, o, "Card", "slide_card", {kSlideWindow.x - 8, kSlideWindow.y - 8}, {})->preserveAspect =
        false;
    for (const Picture& p : card.pictures) UiPicture(w, o, p.sprite, p.sprite, p.size, p.pos);
    UiLabel(w, o, "Text", Key(card.text), 25, {350, 130}, {95, 0}, kWhite);
}

// The carousel: the cards with a copy of the first after the last, the information strip and
// the page dots.
Slide* BuildCarousel(World& w, GameObject* home, Vec2 pos) {
    GameObject* root = UiRect(w, home, "Slide", {640, 300}, pos);
    UiPicture(w, root, "Frame", "carousel_frame", {640, 270}, {0, 10})->preserveAspect = false;
    auto* slide = root->AddComponent<Slide>();

    GameObject* window = ClipWindow(w, root, "Window", kSlideWindow, {0, 40});
    GameObject* list = UiRect(w, window, "List", kSlideWindow, {});
    const std::vector<SlideCard>& cards = SlideCards();
    for (size_t i = 0; i <= cards.size(); ++i)
        BuildSlideCard(w, list, cards[i % cards.size()], kSlideWindow.x * static_cast<float>(i));
    for (const SlideCard& c : cards) slide->sprites.emplace_back(c.pictures.front().sprite);
    slide->trnList = list;
    slide->dis = kSlideWindow.x / engine::Camera::kPixelsPerUnit;

    GameObject* infoWindow = ClipWindow(w, root, "InfoWindow", {kSlideWindow.x, 44}, {0, -80});
    GameObject* info = UiRect(w, infoWindow, "Info", {kInfoCopy * 4, 44}, {kInfoCopy, 0});
    info->AddComponent<engine::Image>("info_strip")->raycastTarget = false;
    for (int i = 0; i < 4; ++i) {
        const std::string n = "Text" + std::to_string(i);
        UiLabel(w, info, n.c_str(), Key("home.info"), 22, {kInfoCopy, 40},
                {kInfoCopy * (static_cast<float>(i) - 1.5f), 0}, kGold);
    }
    slide->imgInfo = info;

    GameObject* dots = UiRect(w, root, "Dots", {30.f * static_cast<float>(cards.size()), 24}, {0, -140});
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string n = "Dot" + std::to_string(i);
        UiPicture(w, dots, n.c_str(), "dot_off", {20, 20},
                  {30.f * (static_cast<float>(i) - (static_cast<float>(cards.size()) - 1) / 2.f), 0});
    }
    slide->trnDot = dots;
    slide->spriteDots = {"dot_off", "dot_on"};
    return slide;
}

// The logo with its two rockets (the path moves them; they start on the logo).
GameObject* BuildLogo(World& w, GameObject* home, HomeManager& h) {
    GameObject* logo = UiRect(w, home, "Logo", {600, 220}, {0, 400});
    auto* img = logo->AddComponent<engine::Image>("logo");
    img->preserveAspect = true;
    img->raycastTarget = false;
    h.trnRocket = &UiPicture(w, logo, "Rocket", "logo_rocket", {30, 60}, {-300, 0})->gameObject();
    h.trnRocket1 = &UiPicture(w, logo, "Rocket1", "logo_rocket", {30, 60}, {300, 0})->gameObject();
    h.trnLogo = logo;
    return logo;
}

// --- shop screen ---

struct UpgradeTrack {
    Button* button = nullptr;
    engine::Text* value = nullptr;
    engine::Text* price = nullptr;
    GameObject* pips = nullptr;
    GameObject* full = nullptr;
    GameObject* soon = nullptr;
};

// One track's card: icon, name, what it does, its value, ten pips and the buy button with the
// price of the next level.
UpgradeTrack BuildTrack(World& w, GameObject* panel, const char* name, std::string_view icon,
                        std::string_view title, std::string_view info, Vec2 pos) {
    constexpr int kPips = 10;
    constexpr float kPipStep = 46;
    UpgradeTrack t;
    GameObject* card = UiRect(w, panel, name, {640, 350}, pos);
    card->AddComponent<engine::Image>("shop_card")->raycastTarget = false;
    UiPicture(w, card, "Icon", icon, {96, 96}, {-238, 92});
    UiLabel(w, card, "Title", Key(title), 44, {330, 60}, {-5, 112}, kWhite, engine::TextAlign::Left);
    UiLabel(w, card, "Info", Key(info), 22, {330, 60}, {-5, 60}, kSky, engine::TextAlign::Left);
    t.value = UiLabel(w, card, "TxtValue", "", 54, {150, 70}, {215, 96}, kGold, engine::TextAlign::Right);
    t.pips = UiRect(w, card, "Pips", {kPipStep * kPips, 40}, {0, -14});
    for (int i = 0; i < kPips; ++i) {
        const std::string n = "Pip" + std::to_string(i);
        UiPicture(w, t.pips, n.c_str(), "pip_off", {34, 34},
                  {kPipStep * (static_cast<float>(i) - (kPips - 1) / 2.f), 0});
    }
    const std::string buttonName = std::string("BtnUpgrade") + name;
    t.button = UiButton(w, panel, buttonName.c_str(), "button", {330, 100}, {pos.x, pos.y - 105});
    t.button->pressedSprite = "button_pressed";
    GameObject* b = &t.button->gameObject();
    UiPicture(w, b, "Icon", "icon_coin", {52, 52}, {-105, 4});
    t.price = UiLabel(w, b, "TxtPrice", "", 42, {200, 64}, {30, 4}, kWhite);
    // A full track's button, or one not on sale yet, says so over the coin.
    const auto cover = [&](const char* coverName, std::string_view text, int fontSize) {
        GameObject* c = UiRect(w, b, coverName, {330, 100}, {});
        c->AddComponent<engine::Image>("button_disabled")->raycastTarget = false;
        UiLabel(w, c, "Text", Key(text), fontSize, {280, 64}, {0, 4}, kWhite);
        c->SetActive(false);
        return c;
    };
    t.full = cover("Full", "shop.full", 42);
    t.soon = cover("Soon", "shop.soon", 34);
    return t;
}

}  // namespace

MenuNotice* AddMenuNotice(World& w, GameObject* screen, Vec2 pos, Vec2 size, Vec2 anchor, int fontSize,
                          engine::TextAlign align) {
    engine::Text* line =
        UiText(w, screen, "TxtNotice", "", fontSize, size, pos, Color{1, 0.8f, 0.35f, 1}, anchor);
    line->alignment = align;
    auto* notice = screen->AddComponent<MenuNotice>();
    notice->txt = line;
    return notice;
}

HomeParts BuildHomeScreen(World& w, GameObject* canvas) {
    HomeParts parts;
    GameObject* panel = ScreenPanel(w, canvas, "HomeManager", "bg_space1");
    parts.panel = panel;
    // Built hidden: the panel wakes when the game manager first shows it, wired by then.
    panel->SetActive(false);
    auto* h = panel->AddComponent<HomeManager>();
    parts.home = h;
    h->txtCoin = UiPurse(w, panel, {-130, -56}, {1, 1});
    parts.logo = BuildLogo(w, panel, *h);

    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    keys->Add(UiWideButton(w, panel, "BtnClassic", "icon_map", Key("home.classic"), {0, 185},
                           UiCall(h, &HomeManager::OnClickClassic), kWideButton));
    keys->Add(UiWideButton(w, panel, "BtnEndless", "icon_infinity", Key("home.endless"), {0, 60},
                           UiCall(h, &HomeManager::OnClickEndless), kWideButton));
    keys->Add(UiWideButton(w, panel, "BtnShop", "icon_shop", Key("home.shop"), {0, -65},
                           UiCall(h, &HomeManager::OnClickShop), kWideButton));
    keys->Add(UiRoundButton(w, panel, "BtnRateGame", "icon_star", Key("common.rate"), {-200, -192},
                            UiCall(h, &HomeManager::OnClickRate), kRoundButton));
    keys->Add(UiRoundButton(w, panel, "BtnSettings", "icon_settings", Key("common.settings"), {0, -192},
                            UiCall(h, &HomeManager::OnClickSetting), kRoundButton));
    engine::Button* scores = UiRoundButton(w, panel, "BtnScores", "icon_trophy", Key("home.scores"),
                                           {200, -192}, UiCall(h, &HomeManager::OnClickScores), kRoundButton);
    h->btnScores = &scores->gameObject();
    keys->Add(scores);
    keys->Add(UiRoundButton(w, panel, "BtnMoreGame", "icon_games", Key("common.moreGames"), {200, -192},
                            UiCall(h, &HomeManager::OnClickMoreGame), kRoundButton));

    // The light sweeps down over the buttons; its window keeps it off the logo and the cards.
    GameObject* sweep = ClipWindow(w, panel, "SweepWindow", {kCanvasSize.x, 560}, {0, -10});
    h->effButton = &UiPicture(w, sweep, "EffButton", "sweep_light", {kCanvasSize.x, 100}, {})->gameObject();
    h->effButton->GetComponent<engine::Image>()->preserveAspect = false;

    BuildCarousel(w, panel, {0, -458});

    // Beside the purse, above the logo's rockets: the logo, the buttons and the carousel fill the rest.
    AddMenuNotice(w, panel, {240, -50}, {448, 84}, {0, 1}, 22, engine::TextAlign::Left);
    PanelSetting* settings = BuildSettingPanel(w, panel);  // over everything of the screen
    h->panelSetting = settings;
    keys->overlays.emplace_back(&settings->gameObject());
    settings->panelControls = BuildControlsPanel(w, panel);  // over the settings panel
    keys->overlays.emplace_back(&settings->panelControls->gameObject());
    if (auto* own = settings->gameObject().GetComponent<engine::FocusNavigator>())
        own->overlays.emplace_back(&settings->panelControls->gameObject());
    PanelLeaderboard* board = BuildLeaderboardPanel(w, panel);
    h->panelLeaderboard = board;
    keys->overlays.emplace_back(&board->gameObject());
    // Esc on the home screen asks whether to quit.
    engine::Handle<PanelQuit> quit(BuildQuitPanel(w, panel));
    keys->overlays.emplace_back(&quit->gameObject());
    keys->onBack = [quit] { Show(quit.get(), 1); };
    return parts;
}

ShopParts BuildShopScreen(World& w, GameObject* canvas) {
    ShopParts parts;
    GameObject* panel = ScreenPanel(w, canvas, "ShopManager", "bg_space3");
    parts.panel = panel;
    panel->SetActive(false);
    auto* shop = panel->AddComponent<ShopManager>();
    parts.shop = shop;
    auto* up = panel->AddComponent<UpgradeManager>();
    parts.upgrades = up;
    up->spritePer = {"pip_off", "pip_on"};

    Button* back = UiButton(w, panel, "BtnBack", "button_round", {96, 96}, {-290, 570});
    UiPicture(w, &back->gameObject(), "Icon", "icon_back", {56, 56}, {0, 3});
    UiBind(back, UiCall(shop, &ShopManager::ClickBack));
    // Between the back button and the purse.
    UiLabel(w, panel, "Title", Key("shop.title"), 64, {320, 90}, {-60, 570}, kGold);
    shop->txtCoin = UiPurse(w, panel, {-130, -70}, {1, 1});
    UiLabel(w, panel, "Info", Key("shop.info"), 28, {600, 44}, {0, 460}, kSky);

    UpgradeTrack power =
        BuildTrack(w, panel, "Power", "icon_power", "shop.power", "shop.powerInfo", {0, 210});
    up->btnUpgradePower = power.button;
    up->txtValuePower = power.value;
    up->txtPricePower = power.price;
    up->trnPerPower = power.pips;
    up->goFullPower = power.full;
    up->goSoonPower = power.soon;
    // Nothing reads the max level yet: the track shows what was bought and sells nothing.
    UpgradeTrack max = BuildTrack(w, panel, "Max", "icon_max", "shop.max", "shop.maxInfo", {0, -180});
    up->onSaleMax = false;
    up->goSoonMax = max.soon;
    up->btnUpgradeMax = max.button;
    up->txtValueMax = max.value;
    up->txtPriceMax = max.price;
    up->trnPerMax = max.pips;
    up->goFullMax = max.full;
    UiLabel(w, panel, "Hint", Key("shop.hint"), 26, {680, 40}, {0, -480}, kDim);
    up->txtNeed = UiLabel(w, panel, "TxtNeed", "", 26, {680, 40}, {0, -530}, kRed);

    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    keys->Add(power.button);
    keys->Add(max.button);
    keys->Add(back);
    keys->onBack = [b = engine::Handle<Button>(back)] {
        if (Button* x = b.get()) x->Click();
    };
    return parts;
}

}  // namespace game
