// The ship stays in view in the real game: a finger that drags it far up, left
// and right leaves the whole ship on the field and below the display strip,
// in every window shape, letterboxed ones included.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "scenario/ScenarioPlayer.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

namespace app {
namespace {

using engine::Camera;
using engine::Vec2;

TEST(ShipInView, ADragNeverTakesTheShipUnderTheDisplayOrOffAnEdge) {
    engine::World w{5};
    Options o;
    o.headless = true;
    o.invincible = true;
    std::string refusal;
    ASSERT_TRUE(InstallServices(w, o, refusal));
    BuildGame(w, o);
    ScenarioPlayer play{w};
    ASSERT_TRUE(play.Until([&] { return game::Session::Of(w).scene == game::Scene::HOME; }, 5));
    play.Frames(2);
    play.Tap("BtnEndless");
    game::PlayerController* ship = game::PlayerController::In(w);
    // In play, with the entry glide over.
    ASSERT_TRUE(play.Until(
        [&] { return game::Session::Of(w).state == game::StateGame::PLAY && !ship->isSafe(); }, 30));
    engine::GameObject* hud = w.Find("Hud");
    ASSERT_NE(hud, nullptr);
    const auto* picture = ship->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(ship->halfSize.x, picture->width() / 2);
    EXPECT_GE(ship->halfSize.y, picture->height() / 2);

    struct Shape {
        int width, height;
    };
    // The phone's own shape, a taller phone, a desktop window, a square one.
    const Shape shapes[] = {{720, 1280}, {1080, 2400}, {1920, 1080}, {900, 900}};
    // Drags, window pixels per frame as a share of the window: up and right, up and left.
    const Vec2 drags[] = {{0.5f, -0.6f}, {-0.5f, -0.6f}, {0.6f, 0.f}, {-0.6f, 0.f}};
    engine::Input& in = *engine::Input::Get(w);
    for (const Shape& s : shapes) {
        Camera::Of(w).SetWindowSize(s.width, s.height);
        const float hudBottom =
            Camera::ScreenToWorld({0, engine::RectTransform::Of(*hud).CanvasRect().yMax()}).y;
        for (const Vec2& d : drags) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
            Vec2 p{s.width / 2.f, s.height * 0.8f};
            in.FeedPointerWindow(4, engine::TouchPhase::Began, p);
            play.Frames(1);
            for (int i = 0; i < 8; ++i) {
                p = {p.x + d.x * s.width / 4, p.y + d.y * s.height / 4};
                in.FeedPointerWindow(4, engine::TouchPhase::Moved, p);
                play.Frames(1);
            }
            in.FeedPointerWindow(4, engine::TouchPhase::Ended, p);
            play.Frames(1);
            const engine::Vec3 at = ship->gameObject().position();
            EXPECT_LE(at.y + ship->halfSize.y, hudBottom + 1e-3f);
            if (d.y < 0) {
                EXPECT_NEAR(at.y + ship->halfSize.y, hudBottom, 1e-2f) << "pushed up to the strip";
            }
            EXPECT_LE(at.x + ship->halfSize.x, Camera::kHalfWidthUnits + 1e-3f);
            EXPECT_GE(at.x - ship->halfSize.x, -Camera::kHalfWidthUnits - 1e-3f);
            EXPECT_GE(at.y - ship->halfSize.y, -Camera::kHalfHeightUnits - 1e-3f);
        }
    }
    // The drags did push it against the bounds: it is not merely sitting still.
    EXPECT_GT(std::abs(ship->gameObject().position().x), 2.5f);
}

}  // namespace
}  // namespace app
