/*
 * Retires a boss bullet by its distance from the origin, reports contact with the ship as a
 * message, and hides on the Disable event.
 */
#include "enemies/BossBullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Messages.h"
#include "shell/Session.h"

namespace game {

void BossBullet::Awake() {
    RegisterListener(this, EventID::Disable, [this](const engine::Value&) { HideObject(&gameObject()); });
}

void BossBullet::Update() {
    const engine::Vec3 p = gameObject().position();
    // Squares are compared to spare a square root: at (6, 9), 36 + 81 = 117 exceeds 100, so the
    // bullet goes.
    if (p.x * p.x + p.y * p.y > kReach * kReach) gameObject().SetActive(false);
}

void BossBullet::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& hit = other.gameObject();
    if (hit.CompareTag("Player")) {
        // Recorded before the message, so its handler can already read the cause.
        Session::Of(world()).hitBy = "boss bullet";
        hit.SendMessage<msg::ShipHit>();
    }
}

}  // namespace game
