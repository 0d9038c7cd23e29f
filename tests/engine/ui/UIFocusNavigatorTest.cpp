// Keyboard focus on a screen's buttons: arrows by position, Tab by list order,
// Enter presses, Esc goes back, dialogs over the screen keep the keys.

#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace engine::testing {
namespace {

// A dialog that closes itself when Esc goes down.
struct CloseOnEscape final : Component {
    void Update() override {
        if (Input::Get(world())->GetKeyDown(Key::Escape)) gameObject().SetActive(false);
    }
};

// A column of three buttons with a row of two below it, and a dialog over them (closed), whose
// keys are read before the screen's:
//        A
//        B
//        C
//     D     E
struct FocusFixture : UIFixture {
    GameObject* dialog = Dialog();
    GameObject* screen = Rect(root, "Screen", {360, 640}, {720, 1280});
    FocusNavigator* nav = screen->AddComponent<FocusNavigator>();
    int clicks[5] = {};
    Button* a = MakeButton(screen, "A", {360, 300}, {300, 100}, &clicks[0]);
    Button* b = MakeButton(screen, "B", {360, 450}, {300, 100}, &clicks[1]);
    Button* c = MakeButton(screen, "C", {360, 600}, {300, 100}, &clicks[2]);
    Button* d = MakeButton(screen, "D", {220, 800}, {120, 120}, &clicks[3]);
    Button* e = MakeButton(screen, "E", {500, 800}, {120, 120}, &clicks[4]);

    FocusFixture() {
        for (Button* x : {a, b, c, d, e}) nav->Add(x);
        app.RunFrames(1);
    }
    void Hit(engine::Key k) {
        in.FeedKey(k, true);
        app.RunFrames(1);
        in.FeedKey(k, false);
        app.RunFrames(1);
    }
    GameObject* Dialog() {
        GameObject* d = Rect(root, "Dialog", {360, 640}, {400, 400});
        d->AddComponent<CloseOnEscape>();
        d->SetActive(false);
        return d;
    }
    std::string Focused() const { return nav->focused() ? nav->focused()->gameObject().name() : "-"; }
};

TEST_F(FocusFixture, ArrowsMoveToTheNearestButtonThatWay) {
    EXPECT_FALSE(nav->ringShown());
    Hit(Key::Down);  // the first key only shows where the focus is
    EXPECT_TRUE(nav->ringShown());
    EXPECT_EQ(Focused(), "A");
    struct Step {
        engine::Key key;
        const char* to;
    };
    const Step steps[] = {{Key::Up, "A"},    {Key::Down, "B"},  {Key::Down, "C"}, {Key::Down, "D"},
                          {Key::Right, "E"}, {Key::Right, "E"}, {Key::Left, "D"}, {Key::Up, "C"},
                          {Key::Left, "D"}};  // nothing level on the left: the nearest lower one
    for (const Step& s : steps) {
        Hit(s.key);
        EXPECT_EQ(Focused(), s.to) << "key " << static_cast<int>(s.key);
    }
}

TEST_F(FocusFixture, TabFollowsTheListSkippingButtonsOutOfUseAndWraps) {
    b->SetInteractable(false);
    d->gameObject().SetActive(false);
    Hit(Key::Tab);
    EXPECT_EQ(Focused(), "A");
    const char* forward[] = {"C", "E", "A"};
    for (const char* want : forward) {
        Hit(Key::Tab);
        EXPECT_EQ(Focused(), want);
    }
    in.FeedKey(Key::Shift, true);
    Hit(Key::Tab);
    EXPECT_EQ(Focused(), "E");
    in.FeedKey(Key::Shift, false);
    // Arrows skip them too.
    Hit(Key::Up);
    EXPECT_EQ(Focused(), "C");
    Hit(Key::Up);
    EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusFixture, EnterPressesTheFocusedButtonAndAFocusThatGoesOutOfUseMovesOn) {
    Hit(Key::Down);
    Hit(Key::Down);
    Hit(Key::Enter);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[0], 0);
    b->SetInteractable(false);
    app.RunFrames(1);
    EXPECT_EQ(Focused(), "C");
    Hit(Key::Enter);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[1], 1);
}

// Opens a screen when Enter goes down, as another screen's key would.
struct OpenOnEnter final : Component {
    GameObject* screen;
    explicit OpenOnEnter(GameObject* s) : screen(s) {}
    void Update() override {
        if (Input::Get(world())->GetKeyDown(Key::Enter)) screen->SetActive(true);
    }
};

TEST_F(FocusFixture, TheKeyThatOpensTheScreenDoesNotActOnIt) {
    screen->SetActive(false);
    w.CreateObject("Opener")->AddComponent<OpenOnEnter>(screen);
    app.RunFrames(1);
    Hit(Key::Enter);
    ASSERT_TRUE(screen->activeInHierarchy());
    EXPECT_EQ(clicks[0], 0);
    EXPECT_FALSE(nav->ringShown());
    Hit(Key::Enter);
    EXPECT_EQ(clicks[0], 1);
}

TEST_F(FocusFixture, TheFocusStartsOnTheChosenButtonEachTimeTheScreenOpens) {
    Button* chosen = c;
    nav->startFocus = [&chosen] { return chosen; };
    EXPECT_EQ(Focused(), "C");
    Hit(Key::Down);  // shows the ring where the focus starts
    EXPECT_EQ(Focused(), "C");
    Hit(Key::Down);
    EXPECT_EQ(Focused(), "D");
    screen->SetActive(false);
    chosen = b;
    b->SetInteractable(false);  // not usable: the first usable one instead
    screen->SetActive(true);
    app.RunFrames(2);
    Hit(Key::Down);
    EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusFixture, EscRunsTheBackActionAndNothingWithoutOne) {
    Hit(Key::Escape);  // no back action: nothing happens
    int backs = 0;
    nav->onBack = [&backs] { ++backs; };
    Hit(Key::Escape);
    EXPECT_EQ(backs, 1);
    for (int n : clicks) EXPECT_EQ(n, 0);
}

TEST_F(FocusFixture, AnOpenDialogKeepsTheKeysUntilTheFrameAfterItCloses) {
    nav->overlays.emplace_back(dialog);
    int backs = 0;
    nav->onBack = [&backs] { ++backs; };
    Hit(Key::Down);
    ASSERT_TRUE(nav->ringShown());
    dialog->SetActive(true);
    app.RunFrames(1);
    EXPECT_FALSE(nav->ringShown());
    Hit(Key::Enter);
    Hit(Key::Tab);
    EXPECT_EQ(clicks[0], 0);
    EXPECT_FALSE(nav->ringShown());
    // The dialog closes on Esc at once: that Esc is the dialog's, not the screen's.
    Hit(Key::Escape);
    ASSERT_FALSE(dialog->activeSelf());
    EXPECT_EQ(backs, 0);
    Hit(Key::Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusFixture, TheRingSurroundsTheFocusedButtonAndAPressHidesIt) {
    nav->Focus(d);
    app.RunFrames(1);
    GameObject* ring = screen->FindChild("Focus");
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->activeInHierarchy());
    EXPECT_EQ(ring->GetSiblingIndex(), screen->childCount() - 1);  // drawn over the buttons
    const engine::Rect r = RectTransform::Of(*ring).CanvasRect();
    const engine::Rect btn = RectTransform::Of(d->gameObject()).CanvasRect();
    EXPECT_NEAR(r.center().x, btn.center().x, 0.01f);
    EXPECT_NEAR(r.center().y, btn.center().y, 0.01f);
    EXPECT_NEAR(r.width, btn.width + 2 * nav->ringMargin, 0.01f);
    EXPECT_NEAR(r.height, btn.height + 2 * nav->ringMargin, 0.01f);
    EXPECT_FALSE(ring->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(ring->GetComponent<Image>()->sprite(), nav->roundRingSprite) << "a square button";
    nav->Focus(a);
    app.RunFrames(1);
    EXPECT_EQ(ring->GetComponent<Image>()->sprite(), nav->ringSprite) << "a wide button";
    Press({40, 1200});
    EXPECT_FALSE(nav->ringShown());
    Release({40, 1200});
    EXPECT_EQ(Focused(), "A");  // the focus stays where it was
}

}  // namespace
}  // namespace engine::testing
