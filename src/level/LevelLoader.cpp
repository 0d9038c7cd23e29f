/*
 * Runs a level from its map text to its last wave. Init, RestartAtWave and NextMap go through
 * LoadPlayableMap to LoadFullMap, which parses the map and starts LoadWave; LoadMap1 then places
 * the wave's enemies and CheckTurn waits until they are gone before it moves on. The routines
 * share the level state: isDone means that the wave has really begun, so an empty field only
 * counts as cleared after it. epoch_ grows whenever a run is dropped or replaced, which lets code
 * that is still executing notice it.
 */
#include "level/LevelLoader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Campaign.h"
#include "level/GameTexts.h"
#include "level/GridEntry.h"
#include "level/IPathFollower.h"
#include "level/ISpaceChicken.h"
#include "level/ItemSpawner.h"
#include "level/MapParser.h"
#include "level/PlayField.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/GameManager.h"
#include "shell/Messages.h"
#include "shell/PlaySession.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {
namespace {

using engine::Vec3;

// The start is a world height and the end is local to the loader: LoadBoss uses SetPosition for
// the one and LocalMoveY for the other.
constexpr float kBossStartY = 8.f;
constexpr float kBossEndY = -5.f;
constexpr float kBossEntry = 3.f;
// Added to the x of a meteor's grid cell: a cell at x = 1 starts at 13 from one side and at -11
// from the other.
constexpr float kMeteorSideOffset = 12.f;

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The placing code sends None first and a drawn kind afterwards, so a pooled enemy does not go on
// with the bonus of an earlier wave.
void SendBonus(engine::GameObject* enemy, TypeBullet kind) {
    enemy->SendMessage<msg::SetBonus>(kind);
}

}  // namespace

// --- level start and reset ---

void LevelLoader::Init() {
    // One look is drawn for the whole backdrop and given to every piece, so the stacked pieces
    // match. The draw includes both ends, hence size - 1.
    if (engine::GameObject* bg = trnBg.get(); bg && !matsBg.empty()) {
        const std::string& look =
            matsBg[static_cast<size_t>(world().RandomInt(0, static_cast<int32_t>(matsBg.size()) - 1))];
        for (size_t i = 0; i < bg->childCount(); ++i)
            if (auto* r = bg->GetChild(i)->GetComponent<engine::SpriteRenderer>()) r->SetSprite(look);
    }
    // The last level's boss is over (dead or hidden by the reset); it would only wait for ever.
    if (engine::GameObject* old = clsBoss.get()) world().Destroy(old);
    clsBoss.Reset();
    // Without a play field the former meteor parent is kept.
    if (PlayField* gp = PlayField::In(world())) trnMeteors = gp->trnMeteors;
    level().idBoss = -1;
    WriteDefaultIfAbsent(SavedStore(world()), keys::Map);
    level().idMap = GameManager::Instance(world()).level;
    listInfoMap.clear();
    level().countWave = 1;
    // firstWave works once: with 3 this level starts at wave 3, and the reset below makes the next
    // Init start at 1 again. LoadFullMap lowers a number beyond the map's last wave.
    level().currentWave = std::max(1, level().firstWave);
    level().firstWave = 1;
    level().isDone = false;
    // Must come before the map is loaded, since the routine started there copies the new value.
    ++epoch_;
    StartSlide();
    if (!LoadPlayableMap()) return;  // the pre-bought bonuses stay for a level that starts
    Session::Of(world()).state = StateGame::PLAY;
    InitBonus();
}

void LevelLoader::ResetData() {
    PlaySession* session = PlaySession::In(world());
    // Without a session nothing is reset, and the running routines go on as well.
    if (!session) return;
    // AddBullet takes a difference, so this asks for level 1: from level 4 it passes -3.
    session->AddBullet(1 - session->bullet);
    session->typeBullet = TypeBullet::Bullet1;
    PostEvent(this, EventID::Disable);
    StopAllRoutines();
    ++epoch_;
}

// Reads the current map again and starts it at `wave`. Unlike Init it keeps idMap and the backdrop
// and hands out no pre-bought bonuses.
void LevelLoader::RestartAtWave(int32_t wave) {
    PostEvent(this, EventID::Disable);
    StopAllRoutines();
    // Pending invokes are dropped along with the routines, so nothing planned for the old wave
    // fires into the new one.
    CancelInvoke();
    if (engine::GameObject* old = clsBoss.get()) world().Destroy(old);
    clsBoss.Reset();
    level().idBoss = -1;
    // Only the lower bound is set here; the upper one needs the wave count, which LoadFullMap
    // knows after parsing.
    level().currentWave = std::max(1, wave);
    level().isDone = false;
    ++epoch_;
    if (LoadPlayableMap()) Session::Of(world()).state = StateGame::PLAY;
}

void LevelLoader::StartSlide() {
    // A slide still running from an earlier level would otherwise pull the loader against the new
    // one.
    world().tweens().Kill(&gameObject());
    SlideLeg(-disMove);
}

// Each finished leg starts the opposite one, so the slide runs until its tween is killed. With
// disMove = 1 the targets are -1, 1, -1 and so on; each leg takes kSlideLeg, including the first,
// which may be shorter.
void LevelLoader::SlideLeg(float toX) {
    world()
        .tweens()
        .MoveX(&gameObject(), toX, kSlideLeg)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this, toX] { SlideLeg(-toX); });
}

// --- map and waves ---

bool LevelLoader::LoadFullMap() {
    // Cleared before anything can fail, so a failed load leaves no waves of the previous map
    // behind.
    listInfoMap.clear();
    const Campaign& campaign = Campaign::Of(world());
    const std::string resource = campaign.MapOf(level().idMap);
    if (resource.empty()) {
        engine::LogError("level {} is not in the campaign ({} levels in campaign.json); no wave starts",
                         level().idMap, campaign.LevelCount());
        return false;
    }
    const std::optional<std::string> text = campaign.MapText(world(), level().idMap);
    if (!text) {
        engine::LogError("map {}: no usable map file \"{}\"; no wave starts", level().idMap, resource);
        return false;
    }
    data = *text;
    const MapParseResult parsed = ParseMap(data);
    if (!parsed.ok()) {
        engine::LogError("map {} (\"{}\"): line {}: {}; no wave starts", level().idMap, resource,
                         parsed.error().line, parsed.error().reason);
        return false;
    }
    if (parsed.map().waves.empty()) {
        engine::LogError("map {} (\"{}\"): no wave in the file; no wave starts", level().idMap, resource);
        return false;
    }
    listInfoMap = parsed.map().waves;
    level().idBoss = parsed.map().idBoss;
    level().countWave = static_cast<int32_t>(listInfoMap.size());
    // A start wave past the end becomes the last one: wave 9 of a map with 5 waves gives 5.
    level().currentWave = std::min(level().currentWave, std::max(level().countWave, 1));
    // Reached only with at least one parsed wave, so true means that a wave has been started.
    LoadWave();
    return true;
}

// Tries the current map and, in an endless run, the ones after it, with at most kMaxMapTries loads
// in all. When none can be played it fails the level itself, so a caller only has to stop on
// false.
bool LevelLoader::LoadPlayableMap() {
    if (LoadFullMap()) return true;
    GameManager& gm = GameManager::Instance(world());
    if (gm.isEndless) {
        for (int32_t tries = 1; tries < kMaxMapTries; ++tries) {
            // Wraps after the last level: with 10 levels, 9 is followed by 10 and 10 by 1.
            level().idMap = level().idMap < Campaign::Of(world()).LevelCount() ? level().idMap + 1 : 1;
            engine::LogWarn("endless run: going on with map {}", level().idMap);
            if (LoadFullMap()) return true;
        }
    }
    FailLevel(gm.isEndless ? Tr(world(), "level.failedEndless")
                           : TrFormat(world(), "level.failed", {std::to_string(level().idMap)}));
    return false;
}

// Ends the attempt without touching progress: stops everything scheduled and leaves for the home
// or level-select scene.
void LevelLoader::FailLevel(std::string notice) {
    GameManager& gm = GameManager::Instance(world());
    level().mapFailed = true;
    StopAllRoutines();
    CancelInvoke();
    // LoadMap1 can be the caller through LoadBoss. Stopping the routines does not unwind the code
    // now running, so it compares the epoch on return.
    ++epoch_;
    // Stored before the state change, so the notice is in place when the next scene is asked for.
    gm.notice = std::move(notice);
    gm.ChangeState(gm.isEndless ? Scene::HOME : Scene::SELECTLEVEL);
}

void LevelLoader::LoadWave() {
    // CheckTurn has counted past the last wave of a map without a boss, so the level is won.
    if (level().currentWave > level().countWave) {
        if (PlaySession* session = PlaySession::In(world())) session->ChangeState(StateGame::NEXTLEVEL);
        return;
    }
    StartRoutine(LoadMap1());
}

// Sets the wave up, waits out the lead time, places the enemies and hands over to the watcher. A
// boss wave takes LoadBoss, a wave with a first path name PlacePathWave, and the rest start one
// routine per cell.
engine::Routine LevelLoader::LoadMap1() {
    const uint32_t epoch = epoch_;
    if (level().currentWave < 1 || level().currentWave > static_cast<int32_t>(listInfoMap.size())) co_return;
    // A copy, which the placing routines and the bonus draw read through level() while this wave
    // is current.
    level().infoMap = listInfoMap[static_cast<size_t>(level().currentWave - 1)];
    level().distance = level().infoMap.Distance;
    level().isDone = false;
    if (PlayField* gp = PlayField::In(world())) {
        // An empty list leaves the markers of the earlier wave standing.
        if (!level().infoMap.posUnSafe.empty()) gp->SetUnSafe(level().infoMap.posUnSafe);
        if (!level().infoMap.posSafe.empty()) gp->SetSafe(level().infoMap.posSafe);
        gp->SetInfoWave(level().infoMap.TextWave, level().currentWave);
    }
    // A plan without its carrier range draws no carrier; stopping here would leave the level
    // without a watcher for ever.
    if (level().infoMap.Bonus.size() < 2)
        engine::LogError("map {}: wave {}: the bonus plan needs at least two numbers; no bonus carriers",
                         level().idMap, level().currentWave);
    const std::vector<int32_t> draws = InitBonus(level().infoMap.Count);
    level().width = level().infoMap.Width;

    co_await engine::WaitSeconds(kWaveLead);

    bool placing = false;
    if (level().isWaveBoss()) {
        level().isDone = false;
        LoadBoss();
        if (epoch != epoch_) co_return;  // no boss, endless mode: the next map has begun
        placing = true;
    } else {
        int32_t n = 0;
        const bool meteors = level().infoMap.idThienThach != -1;
        // An empty first name means a grid wave even when a second name is given.
        const bool grid = level().infoMap.namePath.empty() || level().infoMap.namePath[0].empty();
        if (!meteors && !grid) {
            placing = PlacePathWave(draws) > 0;
        } else {
            for (const auto& row : level().infoMap.Grid) {
                for (const InfoEnemy& cell : row) {
                    // Cells are numbered from 1 across all rows in file order; IsCarrier looks for
                    // this number in the draws.
                    ++n;
                    // One cell with a usable template is enough. The check logs nothing, because
                    // the cell's own routine reports a missing template through Template.
                    placing = placing || HasTemplate(meteors ? arrMeteor : arrChicken, cell.Type);
                    // Tested before the space chicken, so kind 6 in a meteor wave picks a meteor
                    // template.
                    if (meteors) {
                        StartRoutine(LoadMeteors(cell, draws, n));
                    } else if (ChickenOf(cell.Type) == TypeChicken::SpaceChicken) {
                        StartRoutine(LoadChickenSpace(cell, n, draws));
                    } else {
                        StartRoutine(LoadEnemy(cell, n, draws));
                    }
                }
            }
        }
    }
    if (!placing) {
        engine::LogInfo("map {}: wave {} places no enemy and counts as cleared", level().idMap,
                        level().currentWave);
        // No routine will raise the flag for this wave, and without it the watcher would wait for
        // ever.
        level().isDone = true;
    }
    CheckWave();
}

void LevelLoader::CheckWave() {
    // Two watchers would each advance currentWave and skip a wave, so the old one goes first.
    StopRoutine(watcher_);
    watcher_ = StartRoutine(CheckTurn());
}

// Pooled enemies stay as inactive children, so only active ones count. Under the loader a child
// must also be a path follower; under the meteor parent every active child counts.
bool LevelLoader::AnyEnemyActive() const {
    const engine::GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) {
        const engine::GameObject* child = self.GetChild(i);
        if (child->activeSelf() && child->GetComponent<IPathFollower>()) return true;
    }
    if (const engine::GameObject* meteors = trnMeteors.get())
        for (size_t i = 0; i < meteors->childCount(); ++i)
            if (meteors->GetChild(i)->activeSelf()) return true;
    return false;
}

engine::Routine LevelLoader::CheckTurn() {
    const uint32_t epoch = epoch_;
    // The order of the two waits matters: before the first enemy is placed the field is empty too,
    // and would pass for cleared.
    co_await engine::WaitUntil([this] { return level().isDone; });
    co_await engine::WaitUntil([this] { return !AnyEnemyActive(); });
    PlaySession* session = PlaySession::In(world());
    // A boss wave does not call LoadWave: the session decides what follows, either game over or
    // the next level.
    if (level().isWaveBoss()) {
        if (!session) co_return;
        if (Session::Of(world()).isDie) {
            session->ChangeState(StateGame::GAMEOVER);
        } else {
            session->ChangeState(StateGame::NEXTLEVEL);
            // The state change may already have started another map, which sets currentWave
            // itself. The epoch differs then, and adding 1 would skip that map's first wave.
            if (epoch == epoch_) level().currentWave += 1;
        }
        co_return;
    }
    // Holds the next wave back while the game is in a state other than PLAY.
    co_await engine::WaitUntil([this] { return Session::Of(world()).state == StateGame::PLAY; });
    level().currentWave += 1;
    LoadWave();
}

void LevelLoader::NextMap() {
    // Ignored while waves of the current map are still to come.
    if (level().currentWave < level().countWave) return;
    StopAllRoutines();
    CancelInvoke();
    ++epoch_;
    level().idMap += 1;
    level().currentWave = 1;
    // With 10 levels, map 11 becomes map 1. The log line comes before the reset so that it shows
    // the number that was not found.
    if (level().idMap > 1 && level().idMap > Campaign::Of(world()).LevelCount()) {
        engine::LogInfo("endless run: no map {} after the last one, going on with map 1", level().idMap);
        level().idMap = 1;
    }
    // The result needs no check, since a failure has already led to FailLevel.
    LoadPlayableMap();
}

// --- bonuses ---

void LevelLoader::InitBonus() {
    SetBonus(TypeBonus::Bullet1, TypeBullet::Bullet1);
    SetBonus(TypeBonus::Bullet2, TypeBullet::Bullet2);
    SetBonus(TypeBonus::Bullet3, TypeBullet::Bullet3);
    SetBonus(TypeBonus::BulletAll, TypeBullet::BulletAll);
    SetBonus(TypeBonus::Upgrade, TypeBullet::Power);
    // None is no weapon here but the mark by which SetBonus credits rockets to the session instead
    // of dropping items.
    SetBonus(TypeBonus::Rocket, TypeBullet::None);
}

// Draws the cell numbers that carry a bonus, with the count taken between the plan's first two
// numbers. The draws are independent, so a number can come up twice and then fewer cells carry
// one. With 0 and 4 in the plan there are up to four draws.
std::vector<int32_t> LevelLoader::InitBonus(int32_t total) {
    std::vector<int32_t> draws;
    if (level().infoMap.Bonus.size() < 2) return draws;
    const int32_t k = world().RandomInt(level().infoMap.Bonus[0], level().infoMap.Bonus[1]);
    // The test on total keeps an empty wave from asking for a random number in the range 0 to -1.
    for (int32_t i = 0; i < k; ++i) draws.push_back(total > 0 ? world().RandomInt(0, total - 1) : 0);
    return draws;
}

void LevelLoader::SetBonus(TypeBonus type, TypeBullet id) {
    engine::KeyValueStore& store = SavedStore(world());
    const SavedKey& key = keys::BonusKey(type);
    // Read before the count is set to zero below; from here on c is the only record of what was
    // bought.
    const int32_t c = ReadBonusCount(store, type);
    // Used up before delivery: a crash while dropping them cannot deliver them twice.
    store.SetInt(key.name, 0);
    if (id == TypeBullet::None) {
        if (PlaySession* session = PlaySession::In(world())) session->AddRocket(c);
    } else if (c > 0) {
        ItemSpawner* spawner = ItemSpawner::Current(world());
        if (!spawner)
            engine::LogWarn("no item spawner: {} pre-bought \"{}\" bonuses are not dropped", c, key.name);
        static constexpr TypeItem kBonus[] = {TypeItem::BonusBullet};
        // The loop condition includes the spawner, so without one only the warning above happens.
        for (int32_t i = 0; spawner && i < c; ++i) {
            FallingItem* item = spawner->InstanceItem(kBonus);
            // The drop gate may refuse an item; the others are still tried.
            if (!item) continue;
            // The random spread keeps several bonuses from starting on the same spot.
            const Vec3 pos{world().RandomFloat(-3.2f, 3.2f), world().RandomFloat(6.8f, 7.5f), 0};
            item->Init(pos, id);
        }
    }
}

bool LevelLoader::IsCarrier(const std::vector<int32_t>& draws, int32_t n) {
    return std::find(draws.begin(), draws.end(), n) != draws.end();
}

// Picks a weapon kind from the plan's entries from index 2 on. In {0, 4, 0, 1, 2, 3} these are the
// kinds 0 to 3 with equal chances; listing a kind twice doubles its chance. None means that the
// enemy gets no bonus.
TypeBullet LevelLoader::DrawBonusKind() {
    const auto& plan = level().infoMap.Bonus;
    if (plan.size() < 3) {
        engine::LogError("map {}: wave {}: a bonus carrier was drawn but the bonus plan names no kind",
                         level().idMap, level().currentWave);
        return TypeBullet::None;
    }
    const int32_t kind =
        plan[static_cast<size_t>(world().RandomInt(2, static_cast<int32_t>(plan.size()) - 1))];
    // None serves as the upper bound, so the weapon kinds must stand before it in the enum.
    if (kind < 0 || kind >= static_cast<int32_t>(TypeBullet::None)) {
        engine::LogError("map {}: wave {}: bonus kind {} is no weapon kind", level().idMap,
                         level().currentWave, kind);
        return TypeBullet::None;
    }
    return static_cast<TypeBullet>(kind);
}

// --- placing enemies ---

const engine::Prefab* LevelLoader::Template(const std::vector<engine::Prefab>& list, TypeEnemy type,
                                            std::string_view what) const {
    // The result points into `list`, and placing routines hold it across their waits, so the
    // template lists must not change while a wave is being placed.
    const auto i = static_cast<int32_t>(type);
    if (!HasTemplate(list, type)) {
        engine::LogError("map {}: wave {}: no {} template for kind {}", level().idMap, level().currentWave,
                         what, i);
        return nullptr;
    }
    return &list[static_cast<size_t>(i)];
}

// The kind number is the index itself. An entry without a valid prefab counts as missing, so a
// list may have gaps.
bool LevelLoader::HasTemplate(const std::vector<engine::Prefab>& list, TypeEnemy type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(i)].valid();
}

// Wakes an idle object of this template under `parent` or builds one; nullptr when it cannot be
// built. The caller must set bonus, scale and position anew, as a woken object still has its old
// ones.
engine::GameObject* LevelLoader::TakeIdle(engine::GameObject* parent, const engine::Prefab& tmpl) {
    engine::ObjectPool& pool = engine::ObjectPool::For(*parent, tmpl);
    if (engine::GameObject* idle = pool.PopIdle()) {
        if (idle->childCount() > 0) idle->GetChild(0)->SetActive(true);
        idle->SetActive(true);
        return idle;
    }
    engine::GameObject* obj = world().Instantiate(tmpl, nullptr);
    if (!obj) return nullptr;
    obj->SetName(tmpl.name());
    obj->SetParent(parent, true);
    // Adopted objects are the ones PopIdle can return later; without this each wave would build
    // new ones.
    pool.Adopt(*obj);
    return obj;
}

// The parameters are values because the routine outlives the loop that starts it, and the wave's
// grid may be replaced during the delay.
engine::Routine LevelLoader::LoadEnemy(InfoEnemy prInfo, int32_t count, std::vector<int32_t> bonus) {
    // Read before the wait, so the path kind, time factor and start point are those of the wave
    // the cell belongs to.
    const int32_t typeSort = level().infoMap.TypeSort;
    const float time = level().infoMap.Time;
    const Vec3 posStart{level().infoMap.posStart.x, level().infoMap.posStart.y, 0};
    const engine::Prefab* tmpl = Template(arrChicken, prInfo.Type, "chicken");
    if (!tmpl) co_return;
    if (prInfo.Delay > 0) co_await engine::WaitSeconds(prInfo.Delay);

    GridEntry entry;
    entry.info = prInfo;
    entry.time = time;
    switch (typeSort) {
        case 0:
            entry.path = MovePath0(posStart, prInfo);
            break;
        case 1:
            entry.path = level().MovePath1(posStart, prInfo);
            break;
        case 2:
            entry.path = level().MovePath2(prInfo.dx, prInfo.dy, posStart);
            break;
        default:
            entry.path = level().MoveDontSort(prInfo.dx, prInfo.dy);
            break;
    }
    engine::GameObject* chicken = TakeIdle(&gameObject(), *tmpl);
    if (!chicken) co_return;
    SendBonus(chicken, TypeBullet::None);
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(chicken, kind);
    chicken->SetLocalScale(1.f);
    // Needs a path of at least one point; the chicken stands on its start before the message sets
    // it moving.
    chicken->SetLocalPosition(entry.path.front());
    chicken->SendMessage<msg::ChickenInit>(entry);
    // By now the chicken is an active child, so the watcher finds it when this flag wakes it.
    level().isDone = true;
}

// Returns the vehicle still inactive, or nullptr when none is idle; LoadChickenSpace wakes it.
engine::GameObject* LevelLoader::IdleVehicle(const engine::Prefab& tmpl) {
    return engine::ObjectPool::For(gameObject(), tmpl).PopIdle();
}

engine::Routine LevelLoader::LoadChickenSpace(InfoEnemy prInfo, int32_t count, std::vector<int32_t> bonus) {
    const engine::Prefab* tmpl = Template(arrChicken, prInfo.Type, "space chicken");
    if (!tmpl) co_return;
    // A finished vehicle (inactive) of the same kind is woken again before a new one is made:
    // made anew for every cell, they would pile up under the loader for the whole run.
    engine::GameObject* made = IdleVehicle(*tmpl);
    if (made) {
        if (made->childCount() > 0) made->GetChild(0)->SetActive(true);
        made->SetActive(true);
    } else {
        made = world().Instantiate(*tmpl, nullptr);
        if (!made) co_return;
        made->SetName(tmpl->name());
    }
    // Scale zero keeps the vehicle out of sight while it waits at the parking place.
    made->SetLocalScale(0.f);
    // A woken vehicle is already a child of the loader and known to its pool; only a new one is
    // attached and adopted.
    if (made->parent() != &gameObject()) {
        made->SetParent(&gameObject(), true);
        engine::ObjectPool::For(gameObject(), *tmpl).Adopt(*made);
    }
    made->SetPosition(kParked);
    SendBonus(made, TypeBullet::None);
    // The vehicle can be destroyed during the delay, so a handle is kept and asked again
    // afterwards. It is active while it waits, so the watcher already counts it.
    const engine::Handle<engine::GameObject> vehicle(made);
    if (prInfo.Delay > 0) co_await engine::WaitSeconds(prInfo.Delay);

    engine::GameObject* obj = vehicle.get();
    if (!obj) co_return;
    if (auto* space = obj->GetComponent<ISpaceChicken>()) {
        space->InitChicken(prInfo);
    } else {
        engine::LogError("map {}: wave {}: template '{}' of kind 6 is no space chicken", level().idMap,
                         level().currentWave, tmpl->name());
    }
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(obj, kind);
    // Also raised when the template was no space chicken, so that the wave does not hang on it.
    level().isDone = true;
}

engine::Routine LevelLoader::LoadMeteors(InfoEnemy prInfo, std::vector<int32_t> bonus, int32_t count) {
    const engine::Prefab* tmpl = Template(arrMeteor, prInfo.Type, "meteor");
    if (!tmpl) co_return;
    if (prInfo.Delay > 0) co_await engine::WaitSeconds(prInfo.Delay);

    // Looked up after the delay, because the play field's object may have gone meanwhile.
    engine::GameObject* parent = trnMeteors.get();
    if (!parent) {
        engine::LogError("map {}: wave {}: no meteor parent on the play field", level().idMap,
                         level().currentWave);
        co_return;
    }
    engine::GameObject* meteor = TakeIdle(parent, *tmpl);
    if (!meteor) co_return;
    SendBonus(meteor, TypeBullet::None);
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(meteor, kind);
    level().isDone = true;
    // Side 1 starts the meteors straight over their cells, 2 shifts them by +12 and any other
    // value by -12.
    const float side = level().infoMap.idThienThach == 1   ? 0.f
                       : level().infoMap.idThienThach == 2 ? kMeteorSideOffset
                                                           : -kMeteorSideOffset;
    meteor->SetLocalScale(1.f);
    meteor->SetLocalPosition(level().GridToVector2(static_cast<float>(prInfo.dx),
                                                   static_cast<float>(prInfo.dy), level().distance) +
                             Vec3{side, 0, 0});
    meteor->SendMessage<msg::MeteorInit>(prInfo);
}

// Takes all chickens of the wave at once, so each is active from the start, and leaves the cell's
// Delay to SetPath. Returns how many were placed; 0 makes LoadMap1 count the wave as cleared.
int32_t LevelLoader::PlacePathWave(const std::vector<int32_t>& draws) {
    const std::string pathA = level().infoMap.namePath.empty() ? std::string() : level().infoMap.namePath[0];
    const std::string pathB =
        level().infoMap.namePath.size() > 1 ? level().infoMap.namePath[1] : std::string();
    int32_t n = 0, placed = 0;
    for (const auto& row : level().infoMap.Grid) {
        for (const InfoEnemy& cell : row) {
            // Counted before the cell can be skipped, so a missing template does not shift the
            // numbers of the cells after it.
            ++n;
            const engine::Prefab* tmpl = Template(arrChicken, cell.Type, "chicken");
            if (!tmpl) continue;
            engine::GameObject* chicken = TakeIdle(&gameObject(), *tmpl);
            if (!chicken) continue;
            SendBonus(chicken, TypeBullet::None);
            chicken->SetLocalScale(0.f);
            if (IsCarrier(draws, n))
                if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None)
                    SendBonus(chicken, kind);
            // With one path everyone flies it. With two, Arrow 1 takes the second name and Arrow
            // -1 the first.
            const std::string& path = pathB.empty() ? pathA : (cell.Arrow == 1 ? pathB : pathA);
            StartRoutine(LoadEnemy(chicken, path, cell, level().infoMap.Speed, level().infoMap.rotation));
            ++placed;
        }
    }
    return placed;
}

// Parks the chicken for one frame and then hands it to its path. The path name is a copy, as the
// string in PlacePathWave is gone by the time the routine resumes.
engine::Routine LevelLoader::LoadEnemy(engine::Handle<engine::GameObject> chicken, std::string path,
                                       InfoEnemy prInfo, float speed, bool rotation) {
    const std::string name(Trim(path));
    if (engine::GameObject* c = chicken.get()) c->SetPosition(kParked);
    co_await engine::NextFrame();
    // Asked again after the frame, in which the chicken may have been destroyed.
    engine::GameObject* c = chicken.get();
    if (!c) co_return;
    if (auto* follower = c->GetComponent<IPathFollower>()) {
        follower->SetPath(name, prInfo, speed, rotation);
    } else {
        engine::LogError("map {}: wave {}: chicken '{}' cannot follow a path", level().idMap,
                         level().currentWave, c->name());
        // SetPath would raise the flag when the chicken sets off; as it is not called here, this
        // does so instead.
        level().isDone = true;
    }
}

// Builds the map's boss and flies it in. On failure it calls FailLevel, which changes the epoch,
// and that is how LoadMap1 learns of it.
void LevelLoader::LoadBoss() {
    if (level().idBoss < 0 || level().idBoss >= static_cast<int32_t>(arrBoss.size()) ||
        !arrBoss[static_cast<size_t>(level().idBoss)].valid()) {
        // A level won without its fight would unlock the next: it fails instead, advancing nothing.
        engine::LogError("map {}: no boss template for boss {}; the level cannot be played", level().idMap,
                         level().idBoss);
        FailLevel(TrFormat(world(), "level.noBoss", {std::to_string(level().idMap)}));
        return;
    }
    if (engine::GameObject* old = clsBoss.get()) world().Destroy(old);
    const engine::Prefab& tmpl = arrBoss[static_cast<size_t>(level().idBoss)];
    engine::GameObject* boss = world().Instantiate(tmpl, nullptr);
    if (!boss) {
        engine::LogError("map {}: boss {} cannot be built; the level cannot be played", level().idMap,
                         level().idBoss);
        FailLevel(TrFormat(world(), "level.noBoss", {std::to_string(level().idMap)}));
        return;
    }
    clsBoss = boss;
    // Sent before the boss is attached and placed, so a handler must not rely on its parent or
    // position.
    boss->SendMessage<msg::BossInit>();
    boss->SetName(tmpl.name());
    boss->SetParent(&gameObject(), true);
    boss->SetPosition({0, kBossStartY, 0});
    // The boss may be destroyed during its entry, so the callback holds a handle instead of the
    // pointer.
    const engine::Handle<engine::GameObject> h(boss);
    world().tweens().LocalMoveY(boss, kBossEndY, kBossEntry).OnComplete([h] {
        if (engine::GameObject* b = h.get()) b->SendMessage<msg::MoveDone>();
    });
}

// --- entry paths ---

std::vector<Vec3> LevelLoader::MovePath0(Vec3 posStart, const InfoEnemy& info) const {
    // Path points are local to the loader, which slides, so its current position is taken off the
    // start. With start (5, 4), loader at (1, 0) and Arrow -1 the path runs (-4, 4), (-3, 4), (-3,
    // t.y), t: Arrow mirrors the way in but not the cell.
    const Vec3 r = posStart - gameObject().position();
    const auto a = static_cast<float>(info.Arrow);
    const Vec3 t =
        level().GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy), level().distance);
    return {{r.x * a, r.y, 0}, {3 * a, r.y, 0}, {3 * a, t.y, 0}, t};
}

}  // namespace game
