/*
 * Builds the level map screen and replaces it when another level pack is chosen.
 * BuildLevelSelectScreen finds the buttons' places first, because the highest one sets the height
 * of the scrolled content that the sky and the dashed lines fill. The pack switch runs
 * SwitchLevelPack, which steps the pack on view and, for a usable pack, puts its campaign in use
 * before calling RebuildLevelMap. That builds a second screen from the campaign now in use, hands
 * it to the game manager and destroys the first. Screens and their shop are built hidden.
 */
#include "scene/LevelMapScene.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "enemies/GamePaths.h"
#include "engine/core/Log.h"
#include "engine/core/UpperCase.h"
#include "engine/paths/WaypointPath.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "level/Campaign.h"
#include "level/LevelPacks.h"
#include "menus/ItemShop.h"
#include "menus/LevelButton.h"
#include "menus/Lines.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelShop.h"
#include "menus/SelectLevelManager.h"
#include "scene/MenuScene.h"
#include "scene/PackContent.h"
#include "scene/PanelScene.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/GameTypes.h"
#include "shell/Translations.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr Color kBackdrop{0.01f, 0.02f, 0.08f, 0.55f};
constexpr Color kOverlay{0.01f, 0.02f, 0.08f, 0.72f};

constexpr Vec2 kNode{110, 110};
constexpr float kPx = Lines::kPixelsPerUnit;
// Room above the last button for the roost at the top of the map.
constexpr float kTopRoom = 330;
// Both the height of a sky tile and the step between tiles, so that they meet without a gap.
constexpr float kTile = 1280;

// What the shop sells, in reading order: the kind, its picture and what it does.
// Each bonus shows its name and what it does on its slot, before it is selected; the line under
// the shop repeats the whole name once it is.
struct Offer {
    TypeBonus kind;
    const char* sprite;
    // `info` is handed to the ItemShop as it stands, while `name` and `does` are turned into the
    // slot's two labels through Key.
    const char* info;
    const char* name;
    const char* does;
};
// The position in this list decides the slot: entries 0 to 2 fill the upper row, 3 to 5 the lower.
// BuildShop lays out two rows only, so a seventh entry would land on the fourth.
constexpr std::array<Offer, 6> kOffers{{
    {TypeBonus::Bullet1, "shop_bullet1", "gift.bullet1", "giftName.bullet1", "giftDoes.bullet1"},
    {TypeBonus::Bullet2, "shop_bullet2", "gift.bullet2", "giftName.bullet2", "giftDoes.bullet2"},
    {TypeBonus::Bullet3, "shop_bullet3", "gift.bullet3", "giftName.bullet3", "giftDoes.bullet3"},
    {TypeBonus::BulletAll, "shop_bulletall", "gift.bulletAll", "giftName.bulletAll", "giftDoes.bulletAll"},
    {TypeBonus::Upgrade, "shop_upgrade", "gift.upgrade", "giftName.upgrade", "giftDoes.upgrade"},
    {TypeBonus::Rocket, "shop_rocket", "gift.rocket", "giftName.rocket", "giftDoes.rocket"},
}};

// Decorations of the map's sky, bottom to top: sprite, place (map units from the bottom
// centre), size (pixels) and tint.
struct Decor {
    const char* sprite;
    Vec2 at;
    Vec2 size;
    Color tint;
};
constexpr std::array<Decor, 12> kDecor{{
    {"map_nebula", {0.6f, 6.5f}, {720, 800}, {0.55f, 0.75f, 1, 0.8f}},
    {"map_planet", {2.4f, 10.4f}, {200, 200}, {1, 1, 1, 1}},
    {"map_nebula", {-0.8f, 15.5f}, {720, 800}, {1, 0.55f, 0.85f, 0.75f}},
    {"map_planet", {-2.5f, 18.6f}, {150, 150}, {0.7f, 1, 0.75f, 1}},
    {"map_nebula", {0.4f, 24.5f}, {720, 800}, {0.5f, 1, 0.8f, 0.7f}},
    {"map_planet", {2.6f, 25.0f}, {120, 120}, {1, 0.7f, 0.55f, 1}},
    {"map_nebula", {-0.5f, 33.0f}, {720, 800}, {1, 0.7f, 0.45f, 0.75f}},
    {"map_planet", {-2.4f, 29.6f}, {230, 230}, {0.85f, 0.7f, 1, 1}},
    {"map_planet", {2.5f, 35.6f}, {160, 160}, {1, 0.9f, 0.6f, 1}},
    {"map_nebula", {0.2f, 40.5f}, {720, 800}, {1, 0.4f, 0.4f, 0.7f}},
    {"map_planet", {-2.6f, 39.2f}, {120, 120}, {0.6f, 0.85f, 1, 1}},
    {"map_planet", {1.0f, 21.6f}, {70, 70}, {1, 1, 1, 0.8f}},
}};

engine::Image* Picture(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size,
                       Vec2 pos, Color tint = kWhite) {
    engine::Image* img = UiPicture(w, parent, name, sprite, size, pos);
    img->SetColor(tint);
    return img;
}

// Puts a child of the map's content `px` canvas pixels from the content's bottom centre, the
// frame of the map's path.
template <typename C>
C* OnMap(C* c, Vec2 px) {
    // Sets the position outright, which is why callers give the builders an empty one. Returning
    // `c` lets a call wrap the builder.
    c->gameObject().SetLocalPosition({px.x, px.y, 0});
    return c;
}

// The map's background: space tiles, nebulae and planets, the launch base at the bottom and
// the roost at the top.
void BuildSky(World& w, GameObject* content, float height) {
    // Tiles are added while their lower edge is below the top: a height of 3000 gets three, at 0,
    // 1280 and 2560, the last reaching past the top to 3840.
    for (int i = 0; static_cast<float>(i) * kTile < height; ++i) {
        GameObject* tile =
            UiRect(w, content, "Sky", {720, kTile}, {0, static_cast<float>(i) * kTile}, {0.5f, 0}, {0.5f, 0});
        auto* img = tile->AddComponent<engine::Image>("map_bg");
        img->raycastTarget = false;
    }
    for (const Decor& d : kDecor)
        OnMap(Picture(w, content, "Decor", d.sprite, d.size, {}, d.tint), {d.at.x * kPx, d.at.y * kPx});
    OnMap(Picture(w, content, "Base", "map_base", {720, 300}, {}), {0, 150});
    // Measured down from the top, so the roost follows the highest button: with that button at
    // 3000 the height is 3330 and the roost stands at 3160.
    OnMap(Picture(w, content, "Roost", "map_roost", {560, 300}, {}), {0, height - 170});
}

// One level button on the map.
Button* BuildLevelButton(World& w, GameObject* content, int n, Vec2 pos) {
    const std::string name = "Level" + std::to_string(n);
    Button* b = OnMap(UiButton(w, content, name.c_str(), "level_node", kNode, {}), pos);
    b->disabledTint = kWhite;  // the locked picture is the locked look
    GameObject* o = &b->gameObject();
    auto* look = o->AddComponent<LevelButton>();
    look->txtNumber = UiLabel(w, o, "Text", std::to_string(n), 44, {100, 60}, {0, 4});
    GameObject* lock = UiRect(w, o, "Lock", {46, 46}, {34, -32});
    // The pictures on the button take no raycasts, so that a press on them still reaches the
    // button.
    lock->AddComponent<engine::Image>("icon_lock")->raycastTarget = false;
    look->goLock = lock;
    GameObject* boss = UiRect(w, o, "Boss", {66, 46}, {0, 58});
    boss->AddComponent<engine::Image>("boss_mark")->raycastTarget = false;
    // The boss mark, the best score and the locked note start hidden, the lock shown. LevelButton
    // keeps a reference to each of the four.
    boss->SetActive(false);
    look->goBoss = boss;
    GameObject* best = UiRect(w, o, "Best", {140, 32}, {0, -54});
    best->AddComponent<engine::Image>("best_plate")->raycastTarget = false;
    // Words, not a star: a star and a number read as a count of stars.
    look->txtBest = UiLabel(w, best, "TxtBest", "", 18, {132, 28}, {0, 0}, kGold);
    best->SetActive(false);
    look->goBest = best;
    // A locked level has no best score: its row says LOCKED while a press shakes it.
    GameObject* note = UiRect(w, o, "Locked", {104, 32}, {-8, -66});
    note->AddComponent<engine::Image>("best_plate")->raycastTarget = false;
    UiLabel(w, note, "TxtLocked", Key("map.locked"), 18, {98, 28}, {0, 0}, kRed);
    note->SetActive(false);
    look->goLockedNote = note;
    return b;
}

// The dash template: an image turned along the path.
engine::Prefab DashTemplate() {
    // The builder captures nothing, so the template can be kept and used after this function has
    // returned.
    return engine::Prefab("line", [](GameObject& o) {
        o.AddComponent<engine::RectTransform>(Vec2{14, 24});
        o.AddComponent<engine::Image>("dash_dim")->raycastTarget = false;
    });
}

// Makes one slot of the shop: a button whose object also carries the ItemShop, with the labels and
// pictures it has to update. The item points back at `shop`, so the PanelShop must exist before
// its items do.
ItemShop* BuildItem(World& w, GameObject* items, PanelShop& shop, const Offer& offer, int32_t price,
                    Vec2 pos) {
    Button* b = UiButton(w, items, std::string(Name(offer.kind)).c_str(), "shop_slot", {160, 186}, pos);
    GameObject* o = &b->gameObject();
    auto* item = o->AddComponent<ItemShop>();
    item->type = offer.kind;
    item->price = price;
    item->info = offer.info;
    item->panelShop = &shop;
    // The glow is made before the picture and at the same place, so it lies behind it.
    item->imgEff = Picture(w, o, "imgEff", "shop_glow", {120, 120}, {0, 36});
    item->img = Picture(w, o, "img", offer.sprite, {80, 80}, {0, 36});
    item->txtCount =
        UiLabel(w, o, "txtCount", "x0", 26, {80, 32}, {40, 76}, kWhite, engine::TextAlign::Right);
    UiLabel(w, o, "txtName", Key(offer.name), 17, {156, 22}, {0, -18}, kWhite);
    UiLabel(w, o, "txtDoes", Key(offer.does), 13, {156, 18}, {0, -38}, kSky);
    GameObject* row = UiRect(w, o, "Price", {140, 34}, {0, -68});
    UiPicture(w, row, "Icon", "icon_coin", {28, 28}, {-44, 0});
    item->txtCoin = UiLabel(w, row, "txtCoin", "", 24, {90, 32}, {22, 0}, kGold, engine::TextAlign::Left);
    return item;
}

PanelShop* BuildShop(World& w, GameObject* parent, const GameConfig& config) {
    GameObject* panel = UiRect(w, parent, "PanelShop", kCanvasSize);
    // Hidden before the component goes on, so that the fields set below are complete by the time
    // the panel is first shown.
    panel->SetActive(false);
    auto* shop = panel->AddComponent<PanelShop>();
    GameObject* backdrop = UiRect(w, panel, "Backdrop", kCanvasSize);
    backdrop->AddComponent<engine::Image>("", kBackdrop);
    shop->backdrop = backdrop;
    shop->txtTitle =
        UiLabel(w, panel, "Title", TrFormat(w, "prelevel.title", {"1"}), 64, {560, 90}, {0, 460}, kGold);
    shop->txtLevelTitle = UiLabel(w, panel, "LevelTitle", "", 30, {600, 44}, {0, 404}, kSky);
    shop->txtCoin = UiPurse(w, panel, {0, 360});
    // The frame: 6 x 6.2 world units round the middle of the screen.
    GameObject* frame = UiRect(w, panel, "Frame", {600, 620}, {0, 0});
    frame->AddComponent<engine::Image>("shop_frame");
    shop->frame = frame;
    UiLabel(w, panel, "Header", Key("prelevel.header"), 32, {520, 50}, {0, 258}, kSky);

    GameObject* items = UiRect(w, panel, "Items", kCanvasSize);
    for (size_t i = 0; i < kOffers.size(); ++i) {
        // Entry 2 gets x = (2 - 1) * 180 = 180 and y = 118; entry 4 gets x = 0 and y = -82. With
        // slots of 160 by 186 this leaves 20 pixels between columns and 14 between rows.
        const Vec2 pos{(static_cast<float>(i % 3) - 1) * 180.f, i < 3 ? 118.f : -82.f};
        // The bonus kind is the index into the price table, so the table needs an entry for each
        // kind on offer.
        const int32_t price = config.priceBonus[static_cast<size_t>(kOffers[i].kind)];
        shop->items.emplace_back(BuildItem(w, items, *shop, kOffers[i], price, pos));
    }
    GameObject* overlay = UiRect(w, items, "Overlay", kCanvasSize);
    overlay->AddComponent<engine::Image>("", kOverlay);
    overlay->SetActive(false);
    // As the first child of Items the overlay lies behind the slots, yet over the frame and the
    // header, which come before Items in the panel. Left last, it would cover the slots too.
    overlay->SetAsFirstSibling();
    shop->goBg = overlay;
    // The purse stays bright over the overlay: it shows what a purchase costs.
    shop->txtCoin->gameObject().parent()->SetAsLastSibling();

    GameObject* controls = UiRect(w, panel, "Select", {560, 100}, {0, -240});
    Button* minus = UiButton(w, controls, "BtnMinus", "btn_minus", {96, 96}, {-220, 0});
    Button* plus = UiButton(w, controls, "BtnPlus", "btn_plus", {96, 96}, {220, 0});
    shop->btnMinus = minus;
    shop->btnPlus = plus;
    shop->txtInfo = UiLabel(w, controls, "Info", "", 28, {320, 80}, {0, 0}, kWhite);
    // The controls and the hint share the place at y = -240, so only one of them should be visible
    // at a time; the hint is the one shown at first.
    controls->SetActive(false);
    shop->trnSelect = controls;
    shop->goHint =
        &UiLabel(w, panel, "Hint", Key("prelevel.hint"), 28, {520, 60}, {0, -240}, kSky)->gameObject();

    Button* start = UiWideButton(w, panel, "BtnStart", "icon_play", Key("prelevel.start"), {0, -430},
                                 UiCall(shop, &PanelShop::ClickStart));
    shop->btnStart = start;
    return shop;
}

// What the pack switch shows: the pack on view, or the shipped campaign.
std::string PackLabel(World& w, const LevelPacks& packs) {
    // An index of -1 stands for the shipped campaign. One past the end of the list gets the same
    // label instead of reading outside it.
    if (packs.shown < 0 || static_cast<size_t>(packs.shown) >= packs.packs.size())
        return Tr(w, "map.campaign");
    const LevelPack& p = packs.packs[static_cast<size_t>(packs.shown)];
    const std::string label = engine::UpperCase(p.title);
    return p.ok() ? label : TrFormat(w, "map.packLabelBroken", {label});
}

}  // namespace

// Moves the switch one pack on. `shown` follows each press, while `active` changes only for a pack
// that is ok, so the two differ while a broken pack is on view. Without packs, or without a map
// that has a parent to rebuild it under, nothing changes.
void SwitchLevelPack(World& w) {
    LevelPacks* packs = LevelPacks::Of(w);
    GameManager* gm = GameManager::Existing(w);
    GameObject* old = gm ? gm->selectLevelManager.get() : nullptr;
    if (!packs || packs->packs.empty() || !old || !old->parent()) return;
    // Goes round through the shipped campaign: with two packs the index runs -1, 0, 1 and then -1
    // again.
    packs->shown = packs->shown + 1 >= static_cast<int>(packs->packs.size()) ? -1 : packs->shown + 1;
    const LevelPack* pack = packs->shown >= 0 ? &packs->packs[static_cast<size_t>(packs->shown)] : nullptr;
    auto* select = old->GetComponent<SelectLevelManager>();
    if (pack && !pack->ok()) {
        // Listed with its reason; the levels on the map stay those being played.
        engine::LogWarn("level pack {}: {}", pack->id, pack->problem);
        // No rebuild follows here, so the label is changed in place. The child is found by the
        // name "Text" that BuildLevelSelectScreen gives it; under another name the label would
        // silently stay the old one.
        if (engine::Button* b = select ? select->btnPack.get() : nullptr)
            if (GameObject* t = b->gameObject().FindChild("Text"))
                if (auto* text = t->GetComponent<engine::Text>()) text->SetText(PackLabel(w, *packs));
        // A screen without an object of this name shows no reason; the log above still has it.
        if (GameObject* n = old->FindDeep("TxtNotice"))
            if (auto* text = n->GetComponent<engine::Text>())
                text->SetText(TrFormat(w, "map.packBroken", {pack->problem}));
        return;
    }
    packs->active = packs->shown;
    // Has to come before the rebuild, since BuildLevelSelectScreen takes its levels from the
    // campaign in use. A null pack means the shipped one.
    Campaign::Use(w, pack ? pack->campaign : packs->shipped);
    if (GamePlayManager* s = GamePlayManager::In(w); s && s->Loader())
        UseCampaignContent(w, *s->Loader(), /*afterAnotherPack=*/true);
    RebuildLevelMap(w);
}

// Replaces the map with one built from the campaign in use, keeping its place among its siblings,
// whether it was shown and, for the pack switch, the keys' focus. Does nothing when the game
// manager has no map or the map has no parent.
void RebuildLevelMap(World& w) {
    GameManager* gm = GameManager::Existing(w);
    GameObject* old = gm ? gm->selectLevelManager.get() : nullptr;
    if (!old || !old->parent()) return;
    auto* select = old->GetComponent<SelectLevelManager>();
    const bool shown = old->activeSelf();
    // The map is built for one campaign: a fresh one takes the old one's place.
    const size_t at = old->GetSiblingIndex();
    SelectLevelManager* fresh = BuildLevelSelectScreen(w, old->parent(), gm->config);
    AddMenuNotice(w, &fresh->gameObject(), {0, -615}, {700, 40});
    // Taking over the old index keeps the new screen in the same order among the parent's other
    // children.
    fresh->gameObject().SetSiblingIndex(at);
    // Set before the old screen is destroyed and before ChangeState, so that the game manager
    // already refers to the new one in both.
    gm->selectLevelManager = &fresh->gameObject();
    // Pressed through the keys' focus, the focus stays on the switch.
    const engine::FocusNavigator* keys = select ? select->keys.get() : nullptr;
    // Worked out while the old screen still exists. Focus counts only if its ring is showing and
    // it rests on the pack switch.
    const bool byKeys =
        keys && keys->ringShown() && select->btnPack && keys->focused() == select->btnPack.get();
    w.Destroy(old);
    // A map that was hidden is replaced without a change of state, and the new one stays hidden as
    // built.
    if (!shown) return;
    gm->ChangeState(Scene::SELECTLEVEL);
    // Comes after the state change because the new screen is built hidden. The new map has no
    // switch if no packs are listed, hence the test.
    if (byKeys && fresh->keys && fresh->btnPack) fresh->keys->Focus(fresh->btnPack.get());
}

// Returns the screen hidden; RebuildLevelMap shows how to register it with the game manager and
// show it. The campaign is read once, here, so a change of campaign needs a new screen.
SelectLevelManager* BuildLevelSelectScreen(World& w, GameObject* canvas, const GameConfig& config) {
    GameObject* panel = UiRect(w, canvas, "SelectLevelManager", kCanvasSize);
    panel->SetActive(false);
    auto* select = panel->AddComponent<SelectLevelManager>();

    const engine::WaypointPath* path = GamePaths(w).Find(kLevelMapPath);
    if (!path)
        engine::LogError("assets/paths: no path \"{}\"; the level map is drawn without it", kLevelMapPath);
    // Each level's button stands on its campaign point, else on the path's point of its number,
    // else in a column.
    const Campaign& campaign = Campaign::Of(w);
    const int levels = campaign.LevelCount();
    std::vector<Vec2> places;
    int unplaced = 0;
    for (int i = 0; i < levels; ++i) {
        const CampaignLevel& level = campaign.levels[static_cast<size_t>(i)];
        if (level.point) {
            places.push_back({level.point->x * kPx, level.point->y * kPx});
        } else if (path && static_cast<size_t>(i) < path->ControlPoints().size()) {
            // Control points go by index, so level 1 takes the first one. A path with fewer points
            // than levels leaves the rest to the column.
            const engine::Vec3& p = path->ControlPoints()[static_cast<size_t>(i)];
            places.push_back({p.x * kPx, p.y * kPx});
        } else {
            // Already in canvas pixels, so not multiplied by kPx. The third level stands at 170 +
            // 140 * 2 = 450; buttons 110 high are then 30 apart.
            places.push_back({0, 170 + 140 * static_cast<float>(i)});
            ++unplaced;
        }
    }
    if (unplaced > 0)
        engine::LogError(
            "{} of the campaign's {} levels have no point on the level map; they stand in a column", unplaced,
            levels);
    // Starting from 0 gives a campaign without levels a content height of kTopRoom, 330.
    float top = 0;
    for (int i = 0; i < levels; ++i) top = std::max(top, places[static_cast<size_t>(i)].y);
    const float height = top + kTopRoom;

    GameObject* view = UiRect(w, panel, "Scroll", kCanvasSize);
    // Anchored and pivoted at its bottom centre, so places count upwards from the foot of the map
    // and stay right whatever the height is.
    GameObject* content = UiRect(w, view, "Content", {720, height}, {0, 0}, {0.5f, 0}, {0.5f, 0});
    auto* scroll = view->AddComponent<engine::ScrollView>(content);
    BuildSky(w, content, height);

    // Has the size and origin of the content, so path points mean the same in both. Made before
    // the buttons, so that the dashes lie under them.
    GameObject* linesObj = UiRect(w, content, "Lines", {720, height}, {0, 0}, {0.5f, 0}, {0.5f, 0});
    auto* lines = linesObj->AddComponent<Lines>();
    lines->go = DashTemplate();
    lines->spriteLines = {"dash_lit", "dash_dim"};
    lines->selectLevel = select;
    lines->scroll = scroll;
    // Null when the path was not found above.
    lines->pathData = path;

    // Level numbers start at 1 and the lists at 0: level n has its place and its button at index n
    // - 1.
    for (int n = 1; n <= levels; ++n)
        select->btnLevels.emplace_back(BuildLevelButton(w, content, n, places[static_cast<size_t>(n - 1)]));
    // Made after the level buttons and so drawn over them; with its raycasts off, presses go
    // through to the button below.
    GameObject* glow = UiRect(w, content, "Highlight", {170, 170});
    glow->AddComponent<engine::Image>("level_glow")->raycastTarget = false;
    glow->SetActive(false);

    GameObject* bar = UiRect(w, panel, "Top", {720, 150}, {0, 565});
    bar->AddComponent<engine::Image>("map_top");
    // btnPack is set only in this branch and stays null without packs, which is why its users test
    // it first.
    if (const LevelPacks* packs = LevelPacks::Of(w); packs && !packs->packs.empty()) {
        // The pack switch takes the title's place: it names the levels shown.
        select->btnPack = UiButton(w, bar, "BtnPack", "button", {330, 80}, {-40, 8});
        UiBind(select->btnPack.get(), UiCall(select, &SelectLevelManager::ClickPack));
        GameObject* pack = &select->btnPack->gameObject();
        UiLabel(w, pack, "Text", PackLabel(w, *packs), 28, {260, 60}, {-22, 2}, kWhite);
        // An arrow at its end: a press shows the next pack.
        UiRect(w, pack, "Arrow", {40, 40}, {134, 2})
            ->AddComponent<engine::Image>("icon_next")
            ->raycastTarget = false;
        // The reference stays good because the screen that keeps this function lives in `w`
        // itself.
        select->switchPack = [&w] { SwitchLevelPack(w); };
    } else {
        // Room to spare: the letters are a little wider at some screen scales, and must not wrap.
        UiLabel(w, bar, "Title", Key("map.title"), 38, {340, 56}, {-44, 8}, kWhite);
    }
    // The focus callbacks below hold this handle instead of the bare pointer; each tests what it
    // gives before using it, in case the screen is gone.
    engine::Handle<SelectLevelManager> h(select);
    select->btnBack = UiRoundButton(w, bar, "BtnBack", "icon_back", "", {-288, 0},
                                    UiCall(select, &SelectLevelManager::ClickBack), {110, 110});
    select->txtCoin = UiPurse(w, bar, {238, 8});

    // Over the map's bottom right corner, clear of the level buttons' path.
    engine::Button* scores =
        UiRoundButton(w, panel, "BtnScores", "icon_trophy", Key("home.scores"), {272, -540},
                      UiCall(select, &SelectLevelManager::ClickScores), {112, 112});
    select->btnScores = &scores->gameObject();

    // The shop and the leaderboard are added after the map, the top bar and the scores button, so
    // they cover them when open.
    select->panelShop = BuildShop(w, panel, config);
    select->panelLeaderboard = BuildLeaderboardPanel(w, panel);
    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    // Buttons join in the order switch, levels, scores. The back button is left out; the keys
    // reach it through onBack.
    if (select->btnPack) keys->Add(select->btnPack.get());
    for (const auto& b : select->btnLevels) keys->Add(b.get());
    keys->Add(scores);
    keys->overlays.emplace_back(&select->panelShop->gameObject());
    keys->overlays.emplace_back(&select->panelLeaderboard->gameObject());
    // Key focus starts on the button of the chosen level, or nowhere if the screen is gone.
    keys->startFocus = [h] {
        SelectLevelManager* s = h.get();
        return s ? s->ButtonOf(s->ChosenLevel()) : nullptr;
    };
    keys->onBack = [h] {
        SelectLevelManager* s = h.get();
        // ClickBack gets the back button's own object, so going back by key runs the handler that
        // the button is bound to.
        if (engine::Button* back = s ? s->btnBack.get() : nullptr) s->ClickBack(&back->gameObject());
    };
    // RebuildLevelMap reads this navigator to learn whether the focus was on the pack switch.
    select->keys = keys;
    select->trnContent = content;
    select->goEff = glow;
    select->lines = lines;
    select->scroll = scroll;
    return select;
}

}  // namespace game
