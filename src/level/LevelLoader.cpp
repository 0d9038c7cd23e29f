#include "level/LevelLoader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameTexts.h"
#include "level/GridEntry.h"
#include "level/IPathFollower.h"
#include "level/ISpaceChicken.h"
#include "level/ItemSpawner.h"
#include "level/MapParser.h"
#include "player/PlayerController.h"
#include "session/GamePlay.h"
#include "session/GamePlayManager.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/GameManager.h"
#include "shell/Messages.h"
#include "shell/SavedKeys.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kBossStartY = 8.f;
constexpr float kBossEndY = -5.f;
constexpr float kBossEntry = 3.f;
constexpr float kMeteorSideOffset = 12.f;

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

void SendBonus(engine::GameObject* enemy, TypeBullet kind) {
    enemy->SendMessage<msg::SetBonus>(kind);
}

}  // namespace

// --- level start and reset ---

void LevelLoader::Init() {
    if (engine::GameObject* bg = trnBg.get(); bg && !matsBg.empty()) {
        const std::string& look =
            matsBg[static_cast<size_t>(world().RandomInt(0, static_cast<int32_t>(matsBg.size()) - 1))];
        for (size_t i = 0; i < bg->childCount(); ++i)
            if (auto* r = bg->GetChild(i)->GetComponent<engine::SpriteRenderer>()) r->SetSprite(look);
    }
    // The last level's boss is over (dead or hidden by the reset); it would only wait for ever.
    if (engine::GameObject* old = clsBoss.get()) world().Destroy(old);
    clsBoss.Reset();
    if (GamePlay* gp = GamePlay::Instance) trnMeteors = gp->trnMeteors;
    idBoss = -1;
    WriteDefaultIfAbsent(SavedStore(), keys::Map);
    idMap = GameManager::Instance().level;
    listInfoMap.clear();
    countWave = 1;
    currentWave = std::max(1, firstWave);
    firstWave = 1;
    isDone = false;
    ++epoch_;
    StartSlide();
    if (!LoadPlayableMap()) return;  // the pre-bought bonuses stay for a level that starts
    GamePlayManager::state = StateGame::PLAY;
    InitBonus();
}

void LevelLoader::ResetData() {
    GamePlayManager* session = GamePlayManager::Instance;
    if (!session) return;
    session->SetBullet(1 - session->bullet);
    session->typeBullet = TypeBullet::Bullet1;
    PostEvent(this, EventID::Disable);
    StopAllRoutines();
    ++epoch_;
}

void LevelLoader::StartSlide() {
    world().tweens().Kill(&gameObject());
    SlideLeg(-disMove);
}

void LevelLoader::SlideLeg(float toX) {
    world()
        .tweens()
        .MoveX(&gameObject(), toX, kSlideLeg)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this, toX] { SlideLeg(-toX); });
}

// --- map and waves ---

bool LevelLoader::LoadFullMap() {
    listInfoMap.clear();
    const std::optional<std::string> text = GameTexts(world()).LoadText(MapResource(idMap), kMaxMapTextBytes);
    if (!text) {
        engine::LogError("map {}: no usable map file \"{}\"; no wave starts", idMap, MapResource(idMap));
        return false;
    }
    data = *text;
    const MapParseResult parsed = ParseMap(data);
    if (!parsed.ok()) {
        engine::LogError("map {} (\"{}\"): line {}: {}; no wave starts", idMap, MapResource(idMap),
                         parsed.error().line, parsed.error().reason);
        return false;
    }
    if (parsed.map().waves.empty()) {
        engine::LogError("map {} (\"{}\"): no wave in the file; no wave starts", idMap, MapResource(idMap));
        return false;
    }
    listInfoMap = parsed.map().waves;
    idBoss = parsed.map().idBoss;
    countWave = static_cast<int32_t>(listInfoMap.size());
    currentWave = std::min(currentWave, std::max(countWave, 1));
    LoadWave();
    return true;
}

bool LevelLoader::LoadPlayableMap() {
    if (LoadFullMap()) return true;
    GameManager& gm = GameManager::Instance();
    if (gm.isEndless) {
        for (int32_t tries = 1; tries < kMaxMapTries; ++tries) {
            idMap = HasGameText(world(), MapResource(idMap + 1)) ? idMap + 1 : 1;
            engine::LogWarn("endless run: going on with map {}", idMap);
            if (LoadFullMap()) return true;
        }
    }
    mapFailed = true;
    StopAllRoutines();
    CancelInvoke();
    ++epoch_;
    gm.notice = gm.isEndless ? std::string("No map of the endless mode could be loaded.")
                             : "Level " + std::to_string(idMap) + " could not be loaded.";
    gm.ChangeState(gm.isEndless ? Scene::HOME : Scene::SELECTLEVEL);
    return false;
}

void LevelLoader::LoadWave() {
    if (currentWave > countWave) {
        if (GamePlayManager* session = GamePlayManager::Instance) session->ChangeState(StateGame::NEXTLEVEL);
        return;
    }
    StartRoutine(LoadMap1());
}

bool LevelLoader::isWaveBoss() {
    return currentWave == countWave && idBoss != -1;
}

engine::Routine LevelLoader::LoadMap1() {
    const uint32_t epoch = epoch_;
    if (currentWave < 1 || currentWave > static_cast<int32_t>(listInfoMap.size())) co_return;
    infoMap = listInfoMap[static_cast<size_t>(currentWave - 1)];
    distance = infoMap.Distance;
    isDone = false;
    if (GamePlay* gp = GamePlay::Instance) {
        if (!infoMap.posUnSafe.empty()) gp->SetUnSafe(infoMap.posUnSafe);
        if (!infoMap.posSafe.empty()) gp->SetSafe(infoMap.posSafe);
        gp->SetInfoWave(infoMap.TextWave, currentWave);
    }
    // A plan without its carrier range draws no carrier; stopping here would leave the level
    // without a watcher for ever.
    if (infoMap.Bonus.size() < 2)
        engine::LogError("map {}: wave {}: the bonus plan needs at least two numbers; no bonus carriers",
                         idMap, currentWave);
    const std::vector<int32_t> draws = InitBonus(infoMap.Count);
    width = infoMap.Width;

    co_await engine::WaitSeconds(kWaveLead);

    bool placing = false;
    if (isWaveBoss()) {
        isDone = false;
        LoadBoss();
        if (epoch != epoch_) co_return;  // no boss, endless mode: the next map has begun
        placing = true;
    } else {
        int32_t n = 0;
        const bool meteors = infoMap.idThienThach != -1;
        const bool grid = infoMap.namePath.empty() || infoMap.namePath[0].empty();
        if (!meteors && !grid) {
            placing = PlacePathWave(draws) > 0;
        } else {
            for (const auto& row : infoMap.Grid) {
                for (const InfoEnemy& cell : row) {
                    ++n;
                    placing = placing || HasTemplate(meteors ? arrMeteor : arrChicken, cell.Type);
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
        engine::LogInfo("map {}: wave {} places no enemy and counts as cleared", idMap, currentWave);
        isDone = true;
    }
    CheckWave();
}

void LevelLoader::CheckWave() {
    StopRoutine(watcher_);
    watcher_ = StartRoutine(CheckTurn());
}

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
    co_await engine::WaitUntil([] { return isDone; });
    co_await engine::WaitUntil([this] { return !AnyEnemyActive(); });
    GamePlayManager* session = GamePlayManager::Instance;
    if (isWaveBoss()) {
        if (!session) co_return;
        if (PlayerController::isDie) {
            session->ChangeState(StateGame::GAMEOVER);
        } else {
            session->ChangeState(StateGame::NEXTLEVEL);
            if (epoch == epoch_) currentWave += 1;
        }
        co_return;
    }
    co_await engine::WaitUntil([] { return GamePlayManager::state == StateGame::PLAY; });
    currentWave += 1;
    LoadWave();
}

void LevelLoader::NextMap() {
    if (currentWave < countWave) return;
    StopAllRoutines();
    CancelInvoke();
    ++epoch_;
    idMap += 1;
    currentWave = 1;
    if (idMap > 1 && !HasGameText(world(), MapResource(idMap))) {
        engine::LogInfo("endless run: no map {} after the last one, going on with map 1", idMap);
        idMap = 1;
    }
    LoadPlayableMap();
}

// --- bonuses ---

void LevelLoader::InitBonus() {
    SetBonus(TypeBonus::Bullet1, TypeBullet::Bullet1);
    SetBonus(TypeBonus::Bullet2, TypeBullet::Bullet2);
    SetBonus(TypeBonus::Bullet3, TypeBullet::Bullet3);
    SetBonus(TypeBonus::BulletAll, TypeBullet::BulletAll);
    SetBonus(TypeBonus::Upgrade, TypeBullet::Power);
    SetBonus(TypeBonus::Rocket, TypeBullet::None);
}

std::vector<int32_t> LevelLoader::InitBonus(int32_t total) {
    std::vector<int32_t> draws;
    if (infoMap.Bonus.size() < 2) return draws;
    const int32_t k = world().RandomInt(infoMap.Bonus[0], infoMap.Bonus[1]);
    for (int32_t i = 0; i < k; ++i) draws.push_back(total > 0 ? world().RandomInt(0, total - 1) : 0);
    return draws;
}

void LevelLoader::SetBonus(TypeBonus type, TypeBullet id) {
    engine::KeyValueStore& store = SavedStore();
    const SavedKey& key = keys::BonusKey(type);
    const int32_t c = ReadBonusCount(store, type);
    // Used up before delivery: a crash while dropping them cannot deliver them twice.
    store.SetInt(key.name, 0);
    if (id == TypeBullet::None) {
        if (GamePlayManager* session = GamePlayManager::Instance) session->SetRocket(c);
    } else if (c > 0) {
        ItemSpawner* spawner = ItemSpawner::Current();
        if (!spawner)
            engine::LogWarn("no item spawner: {} pre-bought \"{}\" bonuses are not dropped", c, key.name);
        static constexpr TypeItem kBonus[] = {TypeItem::BonusBullet};
        for (int32_t i = 0; spawner && i < c; ++i) {
            FallingItem* item = spawner->InstanceItem(kBonus);
            if (!item) continue;
            const Vec3 pos{world().RandomFloat(-3.2f, 3.2f), world().RandomFloat(6.8f, 7.5f), 0};
            item->Init(pos, id);
        }
    }
}

bool LevelLoader::IsCarrier(const std::vector<int32_t>& draws, int32_t n) {
    return std::find(draws.begin(), draws.end(), n) != draws.end();
}

TypeBullet LevelLoader::DrawBonusKind() {
    const auto& plan = infoMap.Bonus;
    if (plan.size() < 3) {
        engine::LogError("map {}: wave {}: a bonus carrier was drawn but the bonus plan names no kind", idMap,
                         currentWave);
        return TypeBullet::None;
    }
    const int32_t kind =
        plan[static_cast<size_t>(world().RandomInt(2, static_cast<int32_t>(plan.size()) - 1))];
    if (kind < 0 || kind >= static_cast<int32_t>(TypeBullet::None)) {
        engine::LogError("map {}: wave {}: bonus kind {} is no weapon kind", idMap, currentWave, kind);
        return TypeBullet::None;
    }
    return static_cast<TypeBullet>(kind);
}

// --- placing enemies ---

const engine::Prefab* LevelLoader::Template(const std::vector<engine::Prefab>& list, TypeEnemy type,
                                            std::string_view what) const {
    const auto i = static_cast<int32_t>(type);
    if (!HasTemplate(list, type)) {
        engine::LogError("map {}: wave {}: no {} template for kind {}", idMap, currentWave, what, i);
        return nullptr;
    }
    return &list[static_cast<size_t>(i)];
}

bool LevelLoader::HasTemplate(const std::vector<engine::Prefab>& list, TypeEnemy type) {
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(i)].valid();
}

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
    pool.Adopt(*obj);
    return obj;
}

engine::Routine LevelLoader::LoadEnemy(InfoEnemy prInfo, int32_t count, std::vector<int32_t> bonus) {
    const int32_t typeSort = infoMap.TypeSort;
    const float time = infoMap.Time;
    const Vec3 posStart{infoMap.posStart.x, infoMap.posStart.y, 0};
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
            entry.path = MovePath1(posStart, prInfo);
            break;
        case 2:
            entry.path = MovePath2(prInfo.dx, prInfo.dy, posStart);
            break;
        default:
            entry.path = MoveDontSort(prInfo.dx, prInfo.dy);
            break;
    }
    engine::GameObject* chicken = TakeIdle(&gameObject(), *tmpl);
    if (!chicken) co_return;
    SendBonus(chicken, TypeBullet::None);
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(chicken, kind);
    chicken->SetLocalScale(1.f);
    chicken->SetLocalPosition(entry.path.front());
    chicken->SendMessage<msg::ChickenInit>(entry);
    isDone = true;
}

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
    made->SetLocalScale(0.f);
    if (made->parent() != &gameObject()) {
        made->SetParent(&gameObject(), true);
        engine::ObjectPool::For(gameObject(), *tmpl).Adopt(*made);
    }
    made->SetPosition(kParked);
    SendBonus(made, TypeBullet::None);
    const engine::Handle<engine::GameObject> vehicle(made);
    if (prInfo.Delay > 0) co_await engine::WaitSeconds(prInfo.Delay);

    engine::GameObject* obj = vehicle.get();
    if (!obj) co_return;
    if (auto* space = obj->GetComponent<ISpaceChicken>()) {
        space->InitChicken(prInfo);
    } else {
        engine::LogError("map {}: wave {}: template '{}' of kind 6 is no space chicken", idMap, currentWave,
                         tmpl->name());
    }
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(obj, kind);
    isDone = true;
}

engine::Routine LevelLoader::LoadMeteors(InfoEnemy prInfo, std::vector<int32_t> bonus, int32_t count) {
    const engine::Prefab* tmpl = Template(arrMeteor, prInfo.Type, "meteor");
    if (!tmpl) co_return;
    if (prInfo.Delay > 0) co_await engine::WaitSeconds(prInfo.Delay);

    engine::GameObject* parent = trnMeteors.get();
    if (!parent) {
        engine::LogError("map {}: wave {}: no meteor parent on the play field", idMap, currentWave);
        co_return;
    }
    engine::GameObject* meteor = TakeIdle(parent, *tmpl);
    if (!meteor) co_return;
    SendBonus(meteor, TypeBullet::None);
    if (IsCarrier(bonus, count))
        if (const TypeBullet kind = DrawBonusKind(); kind != TypeBullet::None) SendBonus(meteor, kind);
    isDone = true;
    const float side = infoMap.idThienThach == 1   ? 0.f
                       : infoMap.idThienThach == 2 ? kMeteorSideOffset
                                                   : -kMeteorSideOffset;
    meteor->SetLocalScale(1.f);
    meteor->SetLocalPosition(
        GridToVector2(static_cast<float>(prInfo.dx), static_cast<float>(prInfo.dy), distance) +
        Vec3{side, 0, 0});
    meteor->SendMessage<msg::MeteorInit>(prInfo);
}

int32_t LevelLoader::PlacePathWave(const std::vector<int32_t>& draws) {
    const std::string pathA = infoMap.namePath.empty() ? std::string() : infoMap.namePath[0];
    const std::string pathB = infoMap.namePath.size() > 1 ? infoMap.namePath[1] : std::string();
    int32_t n = 0, placed = 0;
    for (const auto& row : infoMap.Grid) {
        for (const InfoEnemy& cell : row) {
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
            const std::string& path = pathB.empty() ? pathA : (cell.Arrow == 1 ? pathB : pathA);
            StartRoutine(LoadEnemy(chicken, path, cell, infoMap.Speed, infoMap.rotation));
            ++placed;
        }
    }
    return placed;
}

engine::Routine LevelLoader::LoadEnemy(engine::Handle<engine::GameObject> chicken, std::string path,
                                       InfoEnemy prInfo, float speed, bool rotation) {
    const std::string name(Trim(path));
    if (engine::GameObject* c = chicken.get()) c->SetPosition(kParked);
    co_await engine::NextFrame();
    engine::GameObject* c = chicken.get();
    if (!c) co_return;
    if (auto* follower = c->GetComponent<IPathFollower>()) {
        follower->SetPath(name, prInfo, speed, rotation);
    } else {
        engine::LogError("map {}: wave {}: chicken '{}' cannot follow a path", idMap, currentWave, c->name());
        isDone = true;
    }
}

void LevelLoader::LoadBoss() {
    if (idBoss < 0 || idBoss >= static_cast<int32_t>(arrBoss.size()) ||
        !arrBoss[static_cast<size_t>(idBoss)].valid()) {
        engine::LogError("map {}: no boss template for boss {}; the boss wave counts as cleared", idMap,
                         idBoss);
        EndWithoutBoss();
        return;
    }
    if (engine::GameObject* old = clsBoss.get()) world().Destroy(old);
    const engine::Prefab& tmpl = arrBoss[static_cast<size_t>(idBoss)];
    engine::GameObject* boss = world().Instantiate(tmpl, nullptr);
    if (!boss) {
        EndWithoutBoss();
        return;
    }
    clsBoss = boss;
    boss->SendMessage<msg::BossInit>();
    boss->SetName(tmpl.name());
    boss->SetParent(&gameObject(), true);
    boss->SetPosition({0, kBossStartY, 0});
    const engine::Handle<engine::GameObject> h(boss);
    world().tweens().LocalMoveY(boss, kBossEndY, kBossEntry).OnComplete([h] {
        if (engine::GameObject* b = h.get()) b->SendMessage<msg::MoveDone>();
    });
}

void LevelLoader::EndWithoutBoss() {
    // What a boss does when it dies: the wave counts as placed and the level moves on. The
    // watcher alone would ask for GAMEOVER when the ship is dead, and nothing would ask again after
    // a continue.
    isDone = true;
    if (GamePlayManager* session = GamePlayManager::Instance) session->ChangeState(StateGame::NEXTLEVEL);
}

// --- grid formulas and entry paths ---

Vec3 LevelLoader::GridToVector(float dx, float dy, float dis) {
    if (dis == -1) dis = distance;
    return {(dx - static_cast<float>(width) * 0.5f) * dis, -dy * dis, 0};
}

Vec3 LevelLoader::GridToVector2(float dx, float dy, float dis) {
    if (dis == -1) dis = distance;
    return {dx - static_cast<float>(width / 2), dis * dy, 0};
}

std::vector<Vec3> LevelLoader::MoveDontSort(int32_t dx, int32_t dy) {
    const auto fy = static_cast<float>(dy);
    const Vec3 target = GridToVector(static_cast<float>(dx), fy, distance);
    Vec3 start;
    if (static_cast<float>(width) * 0.5f >= static_cast<float>(dx)) {
        start = GridToVector(0, fy, distance) - Vec3{3 * distance, 0, 0};
    } else {
        start = GridToVector(static_cast<float>(width - 1), fy, distance) + Vec3{3 * distance, 0, 0};
    }
    return {start, target};
}

std::vector<Vec3> LevelLoader::MovePath0(Vec3 posStart, const InfoEnemy& info) const {
    const Vec3 r = posStart - gameObject().position();
    const auto a = static_cast<float>(info.Arrow);
    const Vec3 t = GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy), distance);
    return {{r.x * a, r.y, 0}, {3 * a, r.y, 0}, {3 * a, t.y, 0}, t};
}

std::vector<Vec3> LevelLoader::MovePath1(Vec3 posStart, const InfoEnemy& info) {
    Vec3 s = posStart;
    if (info.Arrow == -1) s.x = -s.x;
    const Vec3 t = GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy), distance);
    const float c = (t.x - s.x) / 10, e = (t.y - s.y) / 10;
    return {s,
            s + Vec3{2 * c, -3 * e, 0},
            s + Vec3{5 * c, 0, 0},
            s + Vec3{7 * c, e, 0},
            t - Vec3{c, 6 * e, 0},
            t - Vec3{0.5f * c, 4 * e, 0},
            t};
}

std::vector<Vec3> LevelLoader::MovePath2(int32_t dx, int32_t dy, Vec3 posStart) {
    Vec3 s = posStart;
    if (dx >= width / 2) s.x = -s.x;
    const Vec3 t = GridToVector(static_cast<float>(dx), static_cast<float>(dy), distance);
    const float c = (t.x - s.x) / 10, e = (t.y - s.y) / 10;
    return {s,
            s + Vec3{2 * c, -3 * e, 0},
            s + Vec3{5 * c, 0, 0},
            s + Vec3{7 * c, 3 * e, 0},
            s + Vec3{10 * c, 6 * e, 0},
            s + Vec3{10 * c, 8 * e, 0},
            t};
}

}  // namespace game
