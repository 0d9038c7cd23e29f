/*
 * Moves the ship, times its volleys and runs its cycle of entry, shield, death and return. Update
 * steers by touch first and then by keys, and both routes share Clamp; pointer and key presses
 * meet in PressBegin and PressEnd, which set the time scale and the buttons. Contacts and hit
 * messages both end in OnHit, which starts PlayerDie. The session's isDie flag and play state gate
 * firing and hits, while the shield object and the collider's trigger flag together carry the safe
 * period, so they have to change together.
 */
#include "player/PlayerController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelState.h"
#include "level/PlayField.h"
#include "player/PlayerGun.h"
#include "player/Rocket.h"
#include "shell/FieldFeedback.h"
#include "shell/GameManager.h"
#include "shell/HarmKind.h"
#include "shell/Messages.h"
#include "shell/PlaySession.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

bool InPlay(engine::World& w) {
    return Session::Of(w).state == StateGame::PLAY;
}

}  // namespace

void PlayerController::Awake() {
    SetInstanceIn(world(), this);
    engine::GameObject& obj = gameObject();
    collider = obj.GetComponent<engine::Collider2D>();
    spriteRender = obj.GetComponent<engine::SpriteRenderer>();
    if (collider) collider->SetEnabled(true);
    if (spriteRender) spriteRender->SetEnabled(true);
    isMaxBullet = false;
    // Invoke, InvokeRepeating and CancelInvoke find these methods by name, so the strings here
    // must match the ones used in Start and SetBullet.
    DefineMethod("FireBullet", [this] { FireBullet(); });
    DefineMethod("CancelMaxBullet", [this] { CancelMaxBullet(); });
    OnMessage<msg::ShipHit>(&PlayerController::OnHit);
}

void PlayerController::OnEnable() {
    StartRoutine(SetSafe());
}

void PlayerController::Start() {
    OnInit();
    // The session may have set the weapon (and started the timer) already: one timer, not two.
    CancelInvoke("FireBullet");
    InvokeRepeating("FireBullet", kFirstFireDelay, FireInterval(TypeBullet::Bullet1));
    // While isDie is set, FireBullet does nothing and OnHit ignores hits. It also makes the
    // PressEnd below show the pause button but keep the rocket button hidden.
    Session::Of(world()).isDie = true;
    SetButtonRocket(false);
    if (engine::GameObject* pause = btnPause.get()) pause->SetActive(true);
    PressEnd();
}

void PlayerController::OnDestroy() {
    ClearInstanceIn(world(), this);
}

// --- entering play ---

void PlayerController::OnInit() {
    // The state changes first because the button and press helpers do nothing outside PLAY.
    if (PlaySession* s = PlaySession::In(world())) s->ChangeState(StateGame::PLAY);
    if (collider) collider->SetEnabled(true);
    if (spriteRender) spriteRender->SetEnabled(true);
    if (engine::ParticleSystem* flame = eff.get()) flame->Play();
    if (engine::ParticleSystem* boom = effDie.get()) boom->gameObject().SetActive(false);
    engine::GameObject& obj = gameObject();
    obj.SetActive(true);
    engine::TweenManager& tweens = world().tweens();
    // A glide still running would go on moving the ship after it is placed at the start point, so
    // it is killed before the position is set.
    tweens.Kill(&obj);
    obj.SetPosition({0, dyInit, 0});
    tweens.MoveY(&obj, kEntryY, kEntrySeconds);
}

// --- steering ---

std::array<float, 4> PlayerController::MoveBox() const {
    using engine::Camera;
    // The canvas is the whole field in every window shape (letterbox bars lie outside it).
    float top = Camera::kHalfHeightUnits;
    // Only a visible strip counts, and it can only lower the top bound. The edge taken is the
    // strip's bottom, its y plus its height in canvas units, converted to world units.
    if (engine::RectTransform* hud = hudStrip.get(); hud && hud->gameObject().activeInHierarchy())
        top = std::min(top, Camera::ScreenToWorld({0, hud->CanvasRect().y + hud->CanvasRect().height}).y);
    // The fixed rectangle bounds the centre directly, while the field edges are first drawn in by
    // the half size. With a field half width of 3, the left bound is max(-3.5, -3 + 0.45) = -2.55;
    // with a top at 4, the upper bound is min(5.5, 4 - 0.5) = 3.5.
    return {std::max(dMinX, -Camera::kHalfWidthUnits + halfSize.x),
            std::max(dMinY, -Camera::kHalfHeightUnits + halfSize.y),
            std::min(dMaxX, Camera::kHalfWidthUnits - halfSize.x), std::min(dMaxY, top - halfSize.y)};
}

// Used for steering alone: parking and the entry glide set positions below the box on purpose. The
// box is worked out anew on each call, so showing or hiding the strip counts from the next move.
engine::Vec3 PlayerController::Clamp(engine::Vec3 p) const {
    const auto [minX, minY, maxX, maxY] = MoveBox();
    if (p.x < minX) {
        p.x = minX;
    } else if (p.x > maxX) {
        p.x = maxX;
    }
    if (p.y < minY) {
        p.y = minY;
    } else if (p.y > maxY) {
        p.y = maxY;
    }
    return {p.x, p.y, 0};
}

void PlayerController::Update() {
    if (!InPlay(world())) return;
    Steer();
    ReadKeys();
    // A rocket made from mana while the button shows makes it clickable at once.
    if (engine::Button* b = btnRocket.get(); b && b->gameObject().activeSelf()) {
        if (const PlaySession* s = PlaySession::In(world())) b->SetInteractable(s->rocket > 0);
    }
}

// Keeps the ship at the distance from the finger it had when the touch began, so it doesn't jump
// under the finger. A touch at (1, -2) with the ship at (0, -4) stores (-1, -2); dragging to (1.5,
// -2) puts the ship at (0.5, -4). The offset stays the same when Clamp stops the ship, so a finger
// that ran past the edge must come back that far before the ship follows.
void PlayerController::Steer() {
    const engine::Input* input = engine::Input::Get(world());
    if (!input || input->touchCount() == 0) return;
    const engine::Touch& touch = input->GetTouch(0);
    engine::GameObject& obj = gameObject();
    if (touch.phase == engine::TouchPhase::Began) {
        const engine::Vec3 p = engine::Camera::ScreenToWorld(touch.position);
        const engine::Vec3 ship = obj.position();
        deltaPos = {ship.x - p.x, ship.y - p.y, 0};
    } else if (touch.phase == engine::TouchPhase::Moved) {
        const engine::Vec3 p = engine::Camera::ScreenToWorld(touch.position);
        obj.SetPosition(Clamp({p.x + deltaPos.x, p.y + deltaPos.y, 0}));
    }
}

void PlayerController::ReadKeys() {
    const engine::Input* input = engine::Input::Get(world());
    if (!input) return;
    using engine::Key;
    const auto held = [input](Key a, Key b) { return input->GetKey(a) || input->GetKey(b); };
    engine::Vec3 dir{};
    if (held(Key::Left, Key::A)) dir.x -= 1;
    if (held(Key::Right, Key::D)) dir.x += 1;
    if (held(Key::Up, Key::W)) dir.y += 1;
    if (held(Key::Down, Key::S)) dir.y -= 1;
    // Without this a diagonal would be about 1.41 times as fast as a straight move.
    if (dir.x != 0 || dir.y != 0) dir = dir.Normalized();
    // The controller's stick steers at its own strength.
    const engine::Vec2 stick = input->stick();
    if (stick.x != 0 || stick.y != 0) {
        dir = {dir.x + stick.x, dir.y + stick.y, 0};
        // Shortened only above length 1, so a half-tilted stick gives half speed, 3.5 units per
        // second, while a key plus the stick in the same direction still gives 7.
        if (dir.Magnitude() > 1) dir = dir.Normalized();
    }
    const bool moving = dir.x != 0 || dir.y != 0;
    // Held movement keys and a tilted stick count as a finger on the ship.
    if (moving && !keysHeld_) {
        // The flag turns a held key into one press and one release; otherwise PressBegin or
        // PressEnd would run every frame and override what the pointer set.
        keysHeld_ = true;
        PressBegin();
    } else if (!moving && keysHeld_) {
        keysHeld_ = false;
        PressEnd();
    }
    if (moving) {
        engine::GameObject& obj = gameObject();
        // Real time keeps the key speed independent of the time scale. PressBegin has already
        // killed the entry glide, which would otherwise pull against this move.
        obj.SetPosition(Clamp(obj.position() + dir * (kKeySpeed * world().unscaledDeltaTime())));
    }

    // ClickRocket doesn't look at isDie itself, so the key path has to; on screen the button is
    // hidden while the ship is dead.
    if ((input->GetKeyDown(Key::Space) || input->GetKeyDown(Key::PadA)) && !Session::Of(world()).isDie)
        ClickRocket();
    if (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::P)) {
        if (PlaySession* s = PlaySession::In(world()); s && InPlay(world())) s->ChangeState(StateGame::PAUSE);
        return;
    }
    if (Session::Of(world()).devMode) {
        constexpr TypeBullet kinds[] = {TypeBullet::Bullet1, TypeBullet::Bullet2, TypeBullet::Bullet3};
        for (int i = 0; i < 3; ++i) {
            // 7/8/9: the digits 1 and 2 switch a boss's pattern in development.
            if (!input->GetKeyDown(engine::DigitKey(i + 7))) continue;
            if (PlaySession* s = PlaySession::In(world())) {
                // The kind must be stored before SetBullet, which reads it for the new interval:
                // key 8 selects Bullet2 and 0.12 s.
                s->typeBullet = kinds[i];
                SetBullet();
            }
        }
    }
}

// --- slow motion ---

void PlayerController::OnPointerDown(const engine::PointerEventData& e) {
    if (!InPlay(world())) {
        engine::LogInfo("{}", Name(Session::Of(world()).state));
        return;
    }
    const engine::Vec3 p = e.worldPosition;
    // Distance is measured with z dropped, so depth can't push a press out of reach. A press 0.3
    // off on both axes is 0.42 away and belongs to the button; 0.4 off on both is 0.57 away and
    // takes the ship.
    const auto near = [&p](const engine::GameObject* o) {
        if (!o) return false;
        const engine::Vec3 q = o->position();
        return engine::Vec3::Distance({p.x, p.y, 0}, {q.x, q.y, 0}) < kButtonRadius;
    };
    if (near(trRocket.get()) || near(btnPause.get())) return;
    PressBegin();
}

void PlayerController::OnPointerUp(const engine::PointerEventData&) {
    PressEnd();
}

// Both callers have checked for PLAY before they get here, so a press in a menu can't set the time
// scale.
void PlayerController::PressBegin() {
    // Taking the ship ends an entry glide early.
    world().tweens().Kill(&gameObject());
    world().SetTimeScale(1);
    SetButtonRocket(false);
}

void PlayerController::PressEnd() {
    // A finger lifted during pause or after game over must not put the game into slow motion.
    if (!InPlay(world())) return;
    world().SetTimeScale(kSlowMotion);
    SetButtonRocket(true);
}

void PlayerController::SetButtonRocket(bool isShow) {
    // Outside PLAY the buttons stay as they are, so code that must hide one there has to do it
    // directly.
    if (!InPlay(world())) return;
    if (engine::Button* b = btnRocket.get()) {
        engine::GameObject& button = b->gameObject();
        button.SetActive(isShow && !Session::Of(world()).isDie);
        const PlaySession* s = PlaySession::In(world());
        b->SetInteractable(s && s->rocket > 0);
        if (const engine::GameObject* marker = trRocket.get()) button.SetPosition(marker->position());
    }
    if (engine::GameObject* pause = btnPause.get()) pause->SetActive(isShow);
}

// --- fire ---

float PlayerController::FireInterval(TypeBullet kind) {
    switch (kind) {
        case TypeBullet::Bullet2:
            return 0.12f;
        case TypeBullet::Bullet3:
            return 0.08f;
        default:
            return 0.1f;
    }
}

engine::Vec3 PlayerController::MuzzlePosition(const engine::World& w) {
    const PlayerController* ship = PlayerController::In(w);
    if (!ship) return {};
    // Only the first muzzle is tried; if its handle is empty the ship's own position is used, not
    // the next muzzle.
    if (!ship->arrGun1.empty())
        if (const engine::GameObject* muzzle = ship->arrGun1.front().get()) return muzzle->position();
    return ship->gameObject().position();
}

void PlayerController::FireBullet() {
    // The repeating timer isn't stopped by death or a change of state; its ticks are dropped here
    // instead.
    if (Session::Of(world()).isDie || !InPlay(world())) return;
    if (PlayerGun* manager = PlayerGun::In(world())) manager->AddBullet();
}

void PlayerController::SetBullet() {
    if (isMaxBullet) {
        // The pending end is dropped first, or it would cut the extension short: a call 3 s into
        // the mode moves its end from 5 s to 8 s. The fire timer keeps its present interval.
        CancelInvoke("CancelMaxBullet");
        Invoke("CancelMaxBullet", kMaxBulletSeconds);
        return;
    }
    const PlaySession* s = PlaySession::In(world());
    CancelInvoke("FireBullet");
    InvokeRepeating("FireBullet", 0, FireInterval(s ? s->typeBullet : TypeBullet::Bullet1));
}

void PlayerController::CancelMaxBullet() {
    isMaxBullet = false;
}

// --- shield, hit and death ---

bool PlayerController::isSafe() const {
    // The shield object itself is the record of safety, so a ship without one never counts as
    // safe.
    const engine::GameObject* shield = goSafe.get();
    return shield && shield->activeSelf();
}

engine::Routine PlayerController::SetSafe() {
    Session::Of(world()).isDie = false;
    if (engine::GameObject* shield = goSafe.get()) shield->SetActive(true);
    // As a trigger the body lets enemies pass through, and OnTriggerEnter ignores contacts for as
    // long as this is set.
    if (collider) collider->SetTrigger(true);
    SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Shield);
    co_await engine::WaitSeconds(kSafeFirst);
    // With no play field there is nothing to wait for, and the safe period is then about 1 + 4 = 5
    // s.
    co_await engine::WaitUntil([this] {
        const PlayField* field = PlayField::In(world());
        return !field || !field->IsLoadingShown();
    });
    co_await engine::WaitSeconds(kSafeAfterLoading);
    if (engine::GameObject* shield = goSafe.get()) shield->SetActive(false);
    if (collider) collider->SetTrigger(false);
}

void PlayerController::OnCollisionEnter(engine::Collider2D& other) {
    EnemyContact(other);
}

void PlayerController::OnTriggerEnter(engine::Collider2D& other) {
    // While the shield is up the ship's body is a trigger too and enemies pass through it.
    if (collider && !collider->isTrigger()) EnemyContact(other);
}

void PlayerController::EnemyContact(engine::Collider2D& other) {
    engine::GameObject& hit = other.gameObject();
    if (!hit.CompareTag("Enemy")) return;
    engine::GameObject* enemy = hit.parent();
    // The enemy takes the contact damage even if OnHit then ignores the ship's side of it, for
    // example when the session is invincible.
    if (enemy) enemy->SendMessage<msg::OnHit>(kContactDamage);
    const HarmKind* kind = enemy ? enemy->GetComponent<HarmKind>() : nullptr;
    // Must be set before OnHit, which reads the cause and clears it.
    Session::Of(world()).hitBy = kind ? kind->what : "enemy";
    OnHit();
}

bool PlayerController::RelaxedHearts() const {
    return ReadKey(world(), keys::RelaxedHearts) == 1;
}

void PlayerController::OnHit() {
    Session& session = Session::Of(world());
    const std::string_view cause = session.hitBy.empty() ? std::string_view("unknown") : session.hitBy;
    // Cleared before the checks below, so an ignored hit can't leave its cause behind for a later
    // one.
    session.hitBy = {};
    // With isDie set at the first hit, a second one in the same step costs no further heart.
    if (session.isDie || isSafe() || !InPlay(world()) || session.invincible) return;
    session.deathCause = cause;
    session.deathSeconds = world().time();
    session.deathWave = LevelState::Of(world()).currentWave;
    if (PlaySession* s = PlaySession::In(world())) s->AddHealth(-1);
    // Back to full speed, since the 2 s explosion would last 5 s of real time at scale 0.4.
    world().SetTimeScale(1);
    dxDie = gameObject().position().x;
    if (engine::Button* b = btnRocket.get()) b->gameObject().SetActive(false);
    // Set here and not left to the routine alone, so the guard above holds as soon as this call
    // returns.
    Session::Of(world()).isDie = true;
    StartRoutine(PlayerDie());
}

engine::Routine PlayerController::PlayerDie() {
    SoundManager::Instance(world()).PlaySoundPlayer(0);
    if (FieldFeedback* fx = FieldFeedback::In(world())) fx->ShipDied();
    Session::Of(world()).isDie = true;
    // Body and picture are switched off one by one while the object stays active, because
    // deactivating it would end this routine during the wait.
    if (collider) collider->SetEnabled(false);
    if (spriteRender) spriteRender->SetEnabled(false);
    if (engine::ParticleSystem* flame = eff.get()) flame->Stop();
    if (engine::ParticleSystem* boom = effDie.get()) {
        boom->gameObject().SetActive(true);
        boom->Play();
    }
    co_await engine::WaitSeconds(kDieSeconds);
    PlaySession* s = PlaySession::In(world());
    engine::GameObject& obj = gameObject();
    world().tweens().Kill(&obj);
    obj.SetPosition({dxDie, dyInit, 0});
    // The relaxed rule: while hearts are left the ship comes back with its shield, no panel.
    if (s && RelaxedHearts() && s->health > 0 && InPlay(world())) {
        OnInit();
        // The object was never deactivated on this path, so OnInit's SetActive doesn't trigger
        // OnEnable and the shield has to be started by hand.
        StartRoutine(SetSafe());
        co_return;
    }
    if (s) s->ChangeState(StateGame::GAMEOVER);
    // Last: deactivating ends this routine.
    obj.SetActive(false);
}

// --- rockets ---

void PlayerController::ClickRocket() {
    PlaySession* s = PlaySession::In(world());
    // The count is checked here because the key path calls this without regard to whether the
    // button is clickable.
    if (!s || s->rocket <= 0) return;
    s->AddRocket(-1);
    if (Rocket* rocket = InstanceRocket()) rocket->Init();
}

// Returns null without a template, when no object could be made, or when the object carries no
// Rocket, so callers must test the result.
Rocket* PlayerController::InstanceRocket() {
    if (!goRocket.valid()) {
        engine::LogWarn("ship: no rocket template");
        return nullptr;
    }
    engine::GameObject* obj = world().Instantiate(goRocket, trContent.get());
    if (!obj) return nullptr;
    obj->SetPosition(gameObject().position());
    obj->SetLocalScale(1.f);
    return obj->GetComponent<Rocket>();
}

}  // namespace game
