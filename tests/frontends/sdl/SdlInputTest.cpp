/*
 * Feeds hand-made SDL events to the SDL input layer and checks what the engine's input reports
 * after the next frame. Handle turns an event into pointer, key or stick state, and RunFrames
 * makes that state readable, so a test always sends its events before it runs a frame and reads
 * after it. Mouse and finger positions come out in canvas pixels, whatever the window's size. The
 * key map tests call the translation directly and need no frames, while the last two tests start
 * SDL's controller subsystem and shut it down again.
 */
#include "frontends/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TempDir.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

// Synthetic SDL events, no video subsystem: finger positions fall back to the camera's size.
class SdlInputTest : public ::testing::Test {
  protected:
    // The same size as the canvas, so window points and canvas pixels agree unless a test changes
    // the size or the ratio.
    SdlInputTest() { camera.SetWindowSize(720, 1280); }

    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields must be written through the member that belongs to
        // the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = button;
        }
        sdl.Handle(e, in, camera, ratio);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.Handle(e, in, camera, ratio);
    }
    // With the place left unknown, the key is told by its printed symbol alone.
    void KeyEvent(Uint32 type, SDL_Keycode k, Uint8 repeat = 0, SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = place;
        e.key.repeat = repeat;
        sdl.Handle(e, in, camera, ratio);
    }

    // Needs no opened controller: the button is read straight from the event.
    void Pad(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        sdl.Handle(e, in, camera, ratio);
    }
    void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        sdl.Handle(e, in, camera, ratio);
    }

    HeadlessApp app;
    // Belongs to the app's world, so the app has to be declared above it.
    Input& in = Input::Install(app.world());
    Camera camera;
    float ratio = 1.f;
    SdlInput sdl;
};

TEST_F(SdlInputTest, LeftMouseButtonIsOneFingerInCanvasPixels) {
    camera.SetWindowSize(1440, 2560);  // HiDPI: two pixels per window point
    ratio = 2.f;
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    app.RunFrames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, Input::kMouseId);
    // Point (100, 200) is pixel (200, 400) at ratio 2, and the window has two pixels per canvas
    // pixel, which leads back to (100, 200).
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 200}));
    Mouse(SDL_MOUSEMOTION, 150, 220);
    // The move and the release fall in one frame: the touch is still listed for that frame, as
    // ended and at its last position.
    Mouse(SDL_MOUSEBUTTONUP, 150, 220);
    app.RunFrames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{150, 220}));
}

TEST_F(SdlInputTest, IgnoresOtherButtonsAndMouseEventsMadeFromTouches) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    // SDL also makes mouse events out of touches. The finger events arrive on their own, so taking
    // these too would count one finger twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    app.RunFrames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, FingersGetSmallIdsThatAreFreedOnRelease) {
    // SDL's finger ids can be any large number; the input gets the lowest free small one instead.
    // The position is 0.5 * 720 and 0.25 * 1280.
    Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    app.RunFrames(1);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).id, 0);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{360, 320}));
    EXPECT_EQ(in.GetTouch(1).id, 1);
    Finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f);  // never went down: ignored
    // The first frame reports the lifted finger as ended, the second drops it from the list.
    app.RunFrames(2);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, 1);
    Finger(SDL_FINGERDOWN, 777, 0.9f, 0.9f);  // takes the freed id
    app.RunFrames(1);
    ASSERT_EQ(in.touchCount(), 2);
    // Touches are listed in the order they went down, not by id, so the new finger comes second
    // although it has id 0.
    EXPECT_EQ(in.GetTouch(1).id, 0);
}

TEST_F(SdlInputTest, KeysWithoutRepeatsAndFocusLoss) {
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1);
    app.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    app.RunFrames(1);
    // GetKey holds for as long as the key is down, GetKeyDown only for the frame of the press.
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space)) << "a repeat is not a new press";

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.Handle(e, in, camera, ratio);
    app.RunFrames(1);
    EXPECT_TRUE(in.FocusLostThisFrame());
    // No key-up event was sent: losing focus itself lets go of held keys, so none stays stuck
    // while the window is away.
    EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(SdlKeyMapTest, MapsTheKeysTheGameReads) {
    // Several SDL keys may share one engine key: Android's back button acts as Escape, and the
    // unshifted = key counts as Plus, so zooming or the like needs no Shift.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_a, Key::A},
        {SDLK_c, Key::C},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_RSHIFT, Key::Shift},
        {SDLK_LEFT, Key::Left},
        {SDLK_EQUALS, Key::Plus},
        {SDLK_KP_PLUS, Key::Plus},
        {SDLK_MINUS, Key::Minus},
        {SDLK_KP_MINUS, Key::Minus},
    };
    for (auto [sdlKey, key] : cases) {
        auto got = SdlInput::KeyFromSdl(sdlKey);
        // The result is empty for an unmapped key, so it is checked before it is read.
        ASSERT_TRUE(got) << sdlKey;
        EXPECT_EQ(*got, key) << sdlKey;
    }
    EXPECT_FALSE(SdlInput::KeyFromSdl(SDLK_CAPSLOCK));
}

TEST(SdlKeyMapTest, TheSteeringBlockIsReadByPlaceAndOtherLettersAsPrinted) {
    // Builds a key press where the position on the board and the printed letter can differ.
    const auto keysym = [](SDL_Scancode place, SDL_Keycode printed) {
        SDL_Keysym k{};
        k.scancode = place;
        k.sym = printed;
        return k;
    };
    struct Case {
        SDL_Scancode place;
        SDL_Keycode printed;
        std::optional<Key> key;
    };
    // On the steering keys and those that trade places with them, the position wins; elsewhere the
    // printed letter does. On a French keyboard the key at Q prints A: read by its print it would
    // be a second Key::A, so it must come out as Q.
    const Case cases[] = {
        {SDL_SCANCODE_W, SDLK_w, Key::W},  // US keyboard
        {SDL_SCANCODE_A, SDLK_a, Key::A},
        {SDL_SCANCODE_W, SDLK_z, Key::W},  // French keyboard: Z Q S D steer as W A S D
        {SDL_SCANCODE_A, SDLK_q, Key::A},
        {SDL_SCANCODE_S, SDLK_s, Key::S},
        {SDL_SCANCODE_Q, SDLK_a, Key::Q},          // its A key does not steer
        {SDL_SCANCODE_Z, SDLK_w, Key::Z},          // nor its W key
        {SDL_SCANCODE_SEMICOLON, SDLK_m, Key::M},  // shortcuts keep the printed letter
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the failing row by its scancode, since the rows share one check.
        SCOPED_TRACE(c.place);
        EXPECT_EQ(SdlInput::KeyFromSdl(keysym(c.place, c.printed)), c.key);
    }
}

}  // namespace

namespace {

TEST_F(SdlInputTest, ControllerButtonsAndTheLeftStickReachTheInput) {
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE);  // not read
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -16384);  // up, half way
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not read
    app.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown(Key::PadA));
    // A button reports twice, as itself and as the keyboard key it stands for: A also presses
    // Enter and the left pad also presses Left, so code that reads only keys works with a pad.
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
    EXPECT_TRUE(in.GetKey(Key::PadLeft));
    EXPECT_TRUE(in.GetKey(Key::Left));
    EXPECT_FLOAT_EQ(in.stick().x, 1.f);
    // SDL's stick y grows downwards and the engine's upwards, so -16384 / 32767 comes out as about
    // +0.5.
    EXPECT_NEAR(in.stick().y, 0.5f, 1e-3);
    // 4000 / 32767 is about 0.12, which reads as exactly 0, so a stick that rests slightly off
    // centre does not steer.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);  // inside the dead zone
    Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    app.RunFrames(1);
    EXPECT_EQ(in.stick().x, 0.f);
    EXPECT_FALSE(in.GetKey(Key::PadA));
    // Letting go of the button must release both keys it pressed.
    EXPECT_FALSE(in.GetKey(Key::Enter));
}

TEST_F(SdlInputTest, UnpluggingTheLastControllerReleasesWhatItHeld) {
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    app.RunFrames(1);
    ASSERT_TRUE(in.GetKey(Key::Up));
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // No controller was ever opened here, so the id matches none; with none left, everything held
    // is let go.
    e.cdevice.which = 7;
    sdl.Handle(e, in, camera, ratio);
    app.RunFrames(1);
    EXPECT_EQ(sdl.controllerCount(), 0u);
    EXPECT_FALSE(in.GetKey(Key::PadUp));
    EXPECT_FALSE(in.GetKey(Key::Up));
    EXPECT_EQ(in.stick(), (Vec2{0, 0}));
    // Plugged in again, the same button presses anew.
    Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
    app.RunFrames(1);
    // A new press shows only if the old one was really released; a key still held would not go
    // down again.
    EXPECT_TRUE(in.GetKeyDown(Key::Up));
}

// A virtual controller (SDL's joystick subsystem, no display): plugged in, then pulled out.
TEST_F(SdlInputTest, PullingOutAControllerInUseLosesFocusForAMomentSoPlayPauses) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Six axes, fifteen buttons and no hats.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // SDL uses this field in two ways: the device index when a controller is added, its instance
    // id when one is removed.
    e.cdevice.which = index;
    sdl.Handle(e, in, camera, ratio);
    ASSERT_EQ(sdl.controllerCount(), 1u);
    // Fetched while the device is still attached, because the index means nothing once it is gone.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    app.RunFrames(1);
    EXPECT_FALSE(in.FocusLostThisFrame());

    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    sdl.Handle(e, in, camera, ratio);
    app.RunFrames(1);
    EXPECT_EQ(sdl.controllerCount(), 0u);
    // Focus counts as lost for this frame although the window kept it; plugging in, checked above,
    // does not do this.
    EXPECT_TRUE(in.FocusLostThisFrame()) << "the session pauses on it";
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST(SdlControllerMappingsTest, ThePlayersFileAddsItsMappingsAndAMissingOneNothing) {
    testing_support::TempDir dir;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const auto file = dir.Write("gamecontrollerdb.txt",
                                "# a pad of the player's\n"
                                "03000000ffff0000eeee000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,"
                                "leftx:a0,lefty:a1,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
                                "platform:Linux,\n");
    // The result is the number of mappings added: the comment line does not count. SDL takes only
    // entries whose platform field names the running system, here Linux.
    EXPECT_EQ(SdlInput::AddControllerMappings(file), 1);
    // SDL allocates the returned text, and the caller has to free it with SDL_free once it has
    // been read.
    const char* mapping =
        SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000ffff0000eeee000000000000"));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Test Pad"), std::string::npos);
    SDL_free(const_cast<char*>(mapping));
    // A player need not have such a file, so a missing one adds 0 and is no error.
    EXPECT_EQ(SdlInput::AddControllerMappings(dir / "none.txt"), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
