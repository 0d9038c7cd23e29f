/*
 * Builds the dialog panels of a run and of the home screen as object trees and wires them to their
 * panel components. The builders share one pattern: Backdrop makes a hidden panel, the component
 * goes onto it, Dialog adds the frame, and the widgets are stored in the component's fields with
 * their clicks bound to its methods. Keyboard focus comes after the buttons it lists, because it
 * is given the pointers stored in those fields. Where one panel opens over another, the upper one
 * is put into the lower navigator's `overlays`, so the lower keys wait. Positions are offsets from
 * the parent's centre unless an anchor is given, with y pointing up.
 */
#include "scene/PanelScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TextResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "menus/DisplaySwitches.h"
#include "menus/MenuNotice.h"
#include "menus/PanelCredits.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelQuit.h"
#include "menus/PanelSetting.h"
#include "scene/MenuScene.h"
#include "scene/PanelFrames.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "session/OnlineStatusText.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"
#include "session/PanelPause.h"
#include "shell/LocalText.h"

namespace game {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

using Action = UiAction;

// Leaves the button and caption sizes at UiRoundButton's defaults. A builder that needs other
// sizes calls UiRoundButton itself, as the continue offer does for its smaller buttons.
Button* RoundButton(World& w, GameObject* parent, const char* name, std::string_view icon, UiWords caption,
                    Vec2 pos, Action action) {
    return UiRoundButton(w, parent, name, icon, caption, pos, std::move(action));
}

Button* WideButton(World& w, GameObject* parent, const char* name, std::string_view icon, UiWords label,
                   Vec2 pos, Action action) {
    return UiWideButton(w, parent, name, icon, label, pos, std::move(action));
}

// A round button of the settings panel's row of links, its caption as wide as the spacing.
Button* LinkButton(World& w, GameObject* parent, const char* name, std::string_view icon, UiWords caption,
                   Vec2 pos, Action action) {
    // The caption box is four units narrower than the spacing, so the captions of neighbouring
    // links keep a gap between them.
    return UiRoundButton(w, parent, name, icon, caption, pos, std::move(action), {124, 124},
                         {PanelSetting::kLinkSpacing - 4, 48});
}

// One switch row: icon, name and the check box, which is the switch's button.
engine::Image* SwitchRow(World& w, GameObject* parent, const char* name, std::string_view icon, UiWords label,
                         float y, Action action, int fontSize = 32) {
    GameObject* row = UiRect(w, parent, name, {480, 90}, {0, y});
    // Without an icon the label takes over its room: 370 wide at -55, it runs from -240 to 130,
    // short of the check box that begins at 146. `fontSize` counts in this case only; a row with
    // an icon has a fixed size of 40.
    if (icon.empty()) {
        UiLabel(w, row, "Label", label, fontSize, {370, 60}, {-55, 0}, kWhite, engine::TextAlign::Left);
    } else {
        UiPicture(w, row, "Icon", icon, {64, 64}, {-190, 0});
        UiLabel(w, row, "Label", label, 40, {240, 60}, {-20, 0}, kWhite, engine::TextAlign::Left);
    }
    // 88 units: a thumb's 44 CSS px on a 360-px-wide phone.
    GameObject* box = UiRect(w, row, "Check", {88, 88}, {190, 0});
    auto* img = box->AddComponent<engine::Image>("check_on");
    img->preserveAspect = true;
    UiBind(box->AddComponent<Button>(), std::move(action));
    // The image is returned, not the button, because the panel keeps the image in its field;
    // CheckButton finds the button again on the same object.
    return img;
}

// A volume slider under a switch row: the track takes the presses, the knob rides on it.
engine::Slider* SliderRow(World& w, GameObject* parent, const char* name, float y, float gripHeight) {
    constexpr Vec2 kTrack{360, 30};
    GameObject* row = UiRect(w, parent, name, {480, 60}, {0, y});
    UiLabel(w, row, "Label", Key("settings.volume"), 22, {110, 40}, {-185, 0}, kSky, engine::TextAlign::Left);
    GameObject* track = UiRect(w, row, "Track", kTrack, {60, 0});
    track->AddComponent<engine::Image>("progress_back");
    auto* slider = track->AddComponent<engine::Slider>();
    // An unseen grip around the thin track takes a thumb's press for it, as tall as the gap
    // between the switch rows above and below allows.
    GameObject* grip = UiRect(w, track, "Grip", {kTrack.x + 46, gripHeight}, {});
    // Fully transparent, yet still an image that can be hit. Its 46 extra units are the knob's
    // width: half a knob at each end, so the knob can be grabbed where it overhangs the track at
    // the lowest and highest volume.
    grip->AddComponent<engine::Image>("", engine::Color{1, 1, 1, 0});
    // Anchor and pivot are both the track's left middle, so a change of width moves the right edge
    // and the fill stays put at its start. Ten units less in height leave a border of five above
    // and below.
    GameObject* fill = UiRect(w, track, "Fill", {kTrack.x, kTrack.y - 10}, {0, 0}, {0, 0.5f}, {0, 0.5f});
    fill->AddComponent<engine::Image>("progress_fill")->raycastTarget = false;
    slider->fill = &engine::RectTransform::Of(*fill);
    UiPicture(w, track, "Knob", "button_round", {46, 46}, {});
    // Found by the name given to the picture just above. The two names have to stay the same,
    // because the result is dereferenced at once.
    slider->knob = &engine::RectTransform::Of(*track->FindChild("Knob"));
    return slider;
}

// The panel's keys and pad: a focus over `controls` (buttons and sliders, in Tab order) that
// starts on `start` (nullptr: the first usable one) each time the panel opens.
template <typename... C>
engine::FocusNavigator* AddPanelKeys(GameObject* panel, Button* start, C*... controls) {
    auto* keys = panel->AddComponent<engine::FocusNavigator>();
    (keys->Add(controls), ...);
    // The navigator keeps this function for as long as it lives, so it holds a handle and not the
    // raw pointer; the button is looked up anew at each call. With no `start`, the function stays
    // unset and the navigator chooses by itself.
    if (start) keys->startFocus = [b = engine::Handle<Button>(start)] { return b.get(); };
    return keys;
}

// The button of a switch row's check box.
Button* CheckButton(engine::Image* check) {
    // Works for images that came from SwitchRow, which puts the image and the button on one
    // object.
    return check->gameObject().GetComponent<Button>();
}

// Takes only methods of the form void(GameObject*), so a handler with another signature fails to
// compile where it is bound. Handlers that need more, such as a volume or a row index, are bound
// with their own lambdas below.
template <typename P>
Action Call(P* panel, void (P::*fn)(GameObject*)) {
    return UiCall(panel, fn);
}

// Pause dialog: two switches above a row of three buttons. The handles in `p` are filled from top
// to bottom, and the focus list at the end reads them back, so a new control has to be created
// before that call and added to it.
PanelPause* BuildPause(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelPause");
    auto* p = panel->AddComponent<PanelPause>();
    GameObject* d = Dialog(w, panel);
    UiLabel(w, d, "Title", Key("pause.title"), 64, {520, 90}, {0, 260}, kGold);
    p->checkSound =
        SwitchRow(w, d, "Sound", "icon_sound", Key("common.sound"), 130, Call(p, &PanelPause::ClickSound));
    p->checkMusic =
        SwitchRow(w, d, "Music", "icon_music", Key("common.music"), 20, Call(p, &PanelPause::ClickMusic));
    p->btnMenu = RoundButton(w, d, "BtnHome", "icon_home", Key("common.home"), {-170, -150},
                             Call(p, &PanelPause::ClickMenu));
    p->btnAgain = RoundButton(w, d, "BtnAgain", "icon_replay", Key("common.restart"), {0, -150},
                              Call(p, &PanelPause::ClickAgain));
    p->btnResume = RoundButton(w, d, "BtnResume", "icon_play", Key("pause.resume"), {170, -150},
                               Call(p, &PanelPause::ClickResume));
    // Focus starts on Resume although it comes last in Tab order, so confirming straight after
    // pausing goes on with the run instead of leaving or restarting it.
    AddPanelKeys(panel, p->btnResume.get(), CheckButton(p->checkSound.get()),
                 CheckButton(p->checkMusic.get()), p->btnMenu.get(), p->btnAgain.get(), p->btnResume.get());
    return p;
}

// Level-complete dialog. The texts that depend on the run are created empty and kept in `p`, while
// the title is fixed here.
PanelComplete* BuildComplete(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelComplete");
    auto* p = panel->AddComponent<PanelComplete>();
    GameObject* d = Dialog(w, panel);
    // Stored from left to right, so index 1 is the larger middle star. The dialog is 700 high and
    // its top edge lies at 350, so centres at 340 and 366 let the stars straddle the frame.
    p->imgStars = {UiPicture(w, d, "Star1", "icon_star", {96, 96}, {-120, 340}),
                   UiPicture(w, d, "Star2", "icon_star", {132, 132}, {0, 366}),
                   UiPicture(w, d, "Star3", "icon_star", {96, 96}, {120, 340})};
    UiLabel(w, d, "Title", Key("complete.title"), 52, {560, 80}, {0, 250}, kGold);
    p->txtLevelTitle = UiLabel(w, d, "TxtLevelTitle", "", 28, {520, 40}, {0, 198}, kSky);
    p->txtScore = UiLabel(w, d, "TxtScore", "", 44, {520, 64}, {0, 145});
    p->txtHighScore = UiLabel(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 88}, kSky);
    GameObject* reward = UiRect(w, d, "Reward", {480, 80}, {0, 0});
    UiPicture(w, reward, "Icon", "icon_coin", {60, 60}, {-170, 0});
    p->txtCoin = UiLabel(w, reward, "TxtCoin", "", 44, {360, 64}, {20, 0}, kGold);
    p->txtOnline = UiLabel(w, d, "TxtOnline", "", 26, {540, 40}, {0, -64}, kSky);
    // The component sits on the text's own object, next to the Text it belongs to.
    p->txtOnline->gameObject().AddComponent<OnlineStatusText>();
    p->btnHome = RoundButton(w, d, "BtnHome", "icon_home", Key("common.home"), {-170, -160},
                             Call(p, &PanelComplete::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", Key("complete.replay"), {0, -160},
                                Call(p, &PanelComplete::ClickRestart));
    p->btnNext = RoundButton(w, d, "BtnNext", "icon_next", Key("complete.next"), {170, -160},
                             Call(p, &PanelComplete::ClickNext));
    // Tab goes from left to right, but the focus opens on Next, the way on through the campaign.
    AddPanelKeys(panel, p->btnNext.get(), p->btnHome.get(), p->btnRestart.get(), p->btnNext.get());
    return p;
}

// Game-over dialog. It is built before the continue offer, which keeps a pointer to it;
// BuildSessionPanels sets the link back in `moreLive`.
PanelGameOver* BuildGameOver(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelGameOver");
    auto* p = panel->AddComponent<PanelGameOver>();
    GameObject* d = Dialog(w, panel);
    UiLabel(w, d, "Title", Key("gameover.title"), 64, {540, 90}, {0, 250}, kRed);
    p->txtScore = UiLabel(w, d, "TxtScore", "", 44, {520, 64}, {0, 150});
    p->txtHighScore = UiLabel(w, d, "TxtHighScore", "", 34, {520, 52}, {0, 90}, kSky);
    p->btnContinues = WideButton(w, d, "BtnContinue", "icon_play", Key("gameover.continue"), {0, -20},
                                 Call(p, &PanelGameOver::ClickContinues));
    p->btnHome = RoundButton(w, d, "BtnHome", "icon_home", Key("common.home"), {-120, -180},
                             Call(p, &PanelGameOver::ClickHome));
    p->btnRestart = RoundButton(w, d, "BtnRestart", "icon_replay", Key("common.restart"), {120, -180},
                                Call(p, &PanelGameOver::ClickRestart));
    // No field of the panel keeps this line, unlike the one of the level-complete dialog; the
    // component added to it is all it gets here.
    UiLabel(w, d, "TxtOnline", "", 26, {540, 40}, {0, -300}, kSky)
        ->gameObject()
        .AddComponent<OnlineStatusText>();
    // Continue is listed first, so with no fixed start the focus opens on it while it can be used,
    // and on Home otherwise.
    AddPanelKeys(panel, nullptr, p->btnContinues.get(), p->btnHome.get(), p->btnRestart.get());
    return p;
}

// The offer to continue a lost run, for coins or for a video. It lies over the game-over dialog
// and needs that one built already: it keeps its address and, at the end, enters itself in that
// panel's navigator.
PanelMoreLive* BuildMoreLive(World& w, GameObject* parent, PanelGameOver& gameOver) {
    GameObject* bg = nullptr;
    GameObject* panel = Backdrop(w, parent, "PanelMoreLive", &bg);
    auto* p = panel->AddComponent<PanelMoreLive>();
    // The panel keeps its backdrop as well, next to the dialog's own widgets.
    p->goBg = bg;
    p->panelGameOver = &gameOver;
    // Over the game-over dialog, hiding it.
    GameObject* d = Dialog(w, panel, kDialog, {0, 40}, /*solid=*/true);
    UiLabel(w, d, "Title", Key("continue.title"), 60, {520, 90}, {0, 285}, kGold);
    UiLabel(w, d, "Info", Key("continue.info"), 28, {520, 44}, {0, 215}, kSky);
    p->txtPurse = UiLabel(w, d, "TxtPurse", "", 30, {520, 40}, {0, 172}, kGold);
    p->btnBuyCoin =
        WideButton(w, d, "BtnBuyCoin", "icon_coin", "500", {0, 100}, Call(p, &PanelMoreLive::ClickBuyCoin));
    // The two red lines, here and under the video button, start empty and each stand directly
    // below the button they belong to.
    p->txtMissing = UiLabel(w, d, "TxtMissing", "", 22, {520, 30}, {0, 28}, kRed);
    p->btnShowVideo = WideButton(w, d, "BtnVideo", "icon_video", Key("continue.watch"), {0, -45},
                                 Call(p, &PanelMoreLive::ClickShowVideo));
    p->txtVideo = UiLabel(w, d, "TxtVideo", "", 22, {520, 30}, {0, -117}, kRed);
    // The way out of the run, as on the game-over panel under it.
    constexpr Vec2 kSmallRound{100, 100};
    // The smaller size makes room for the line above: at -198 and 100 high, the buttons reach up
    // to -148, while the box of TxtVideo ends at -132.
    p->btnHome = UiRoundButton(w, d, "BtnOfferHome", "icon_home", Key("common.home"), {-120, -198},
                               Call(p, &PanelMoreLive::ClickHome), kSmallRound);
    p->btnRestart = UiRoundButton(w, d, "BtnOfferRestart", "icon_replay", Key("common.restart"), {120, -198},
                                  Call(p, &PanelMoreLive::ClickRestart), kSmallRound);
    UiLabel(w, d, "Hint", Key("continue.hint"), 24, {520, 36}, {0, -312}, kDim);
    // Below the dialog: the save stopped being written during play.
    AddMenuNotice(w, panel, {0, -360}, {640, 60}, {0.5f, 0.5f}, 22)->saveLineOnly = true;
    AddPanelKeys(panel, nullptr, p->btnBuyCoin.get(), p->btnShowVideo.get(), p->btnHome.get(),
                 p->btnRestart.get());
    // The game-over panel's keys wait while the offer is open over it.
    if (auto* under = gameOver.gameObject().GetComponent<engine::FocusNavigator>())
        under->overlays.emplace_back(panel);
    return p;
}

// Rough height of wrapped text: characters a line at this size and width, then lines.
float TextHeight(std::string_view text, int fontSize, float width) {
    // A character is taken as 0.58 of the font size wide. At size 21 and width 520 that gives 42
    // to a line, so a line of 100 characters counts as 3 and is 3 * 1.25 * 21 = 78.75 high. The
    // lower bound of 1 keeps the division below from having a zero divisor in a very narrow box.
    const int perLine = std::max(1, static_cast<int>(width / (0.58f * static_cast<float>(fontSize))));
    int lines = 0;
    size_t start = 0;
    // With `<=`, an empty text still counts as one line, and so does the empty line after a final
    // line break.
    while (start <= text.size()) {
        // The last line has no line break after it: find then returns npos, and min turns that
        // into the end of the text. Lengths are in bytes, so text with multi-byte characters is
        // estimated too tall.
        const size_t end = std::min(text.find('\n', start), text.size());
        lines += std::max(1, static_cast<int>(std::ceil(static_cast<float>(end - start) / perLine)));
        start = end + 1;
    }
    return static_cast<float>(lines) * 1.25f * static_cast<float>(fontSize);
}

// A Credits block's text, each line in the language where the language files have it.
void ShowLines(engine::Text* t, const std::string& english) {
    auto* local = t->gameObject().AddComponent<LocalText>(english);
    // Set before Refresh, so that the first refresh already works with the prefix.
    local->linePrefix = "credits.";
    local->Refresh();
}

// The Credits page over the settings dialog: the blocks of the text "Credits" in a scroll view.
PanelCredits* BuildCreditsPanel(World& w, GameObject* parent) {
    // The page is laid out in two passes: the first adds up the height of the blocks, the second
    // places them from the top edge down. Both use TextHeight with the same sizes and width; a
    // change to one pass has to be made in the other too.
    GameObject* panel = Backdrop(w, parent, "PanelCredits");
    auto* p = panel->AddComponent<PanelCredits>();
    GameObject* d = Dialog(w, panel, {600, 1080}, {0, 20}, /*solid=*/true);
    UiLabel(w, d, "Title", Key("credits.title"), 60, {520, 90}, {0, 445}, kGold);
    // At y 20 the view reaches from 400 down to -360 in the dialog: the title's box ends at 400,
    // and the back button lies below.
    constexpr Vec2 kView{520, 760};
    constexpr float kTitleSize = 28, kBodySize = 21, kGap = 26;
    GameObject* view = UiRect(w, d, "View", kView, {0, 20});
    std::vector<CreditBlock> blocks;
    if (std::optional<std::string> text = engine::TextResources().LoadText("Credits")) {
        blocks = PanelCredits::Parse(*text);
    } else {
        // A missing text is logged but does not stop the build: one stand-by block points to the
        // licence file, so the page still has something to show.
        engine::LogError("the Credits page has no text: Credits.txt is missing from the assets");
        blocks.push_back({"Eggstorm", "The credits and licences are in THIRD-PARTY.md"});
    }
    float height = 0;
    for (const CreditBlock& b : blocks)
        height += TextHeight(b.title, kTitleSize, kView.x) + TextHeight(b.body, kBodySize, kView.x) + kGap;
    // Anchored and pivoted at the top centre, so the content's top edge meets the view's and the
    // first block is the one in sight at the start. Text beyond the view's height hangs below it.
    GameObject* content = UiRect(w, view, "Content", {kView.x, height}, {}, {0.5f, 1}, {0.5f, 1});
    float y = height / 2;  // the top edge, in the content's centred frame
    int i = 0;
    for (const CreditBlock& b : blocks) {
        const std::string name = "Block" + std::to_string(i++);
        const float th = TextHeight(b.title, kTitleSize, kView.x);
        // A label is placed by its centre, hence the half height. A one-line title is 1.25 * 28 =
        // 35 high: its centre is 17.5 below the current edge, and the body starts 35 below it.
        ShowLines(UiLabel(w, content, (name + "Title").c_str(), b.title, kTitleSize, {kView.x, th},
                          {0, y - th / 2}, kGold),
                  b.title);
        y -= th;
        // A block with no body gets no text object, and only its title and the gap move the edge
        // down.
        if (!b.body.empty()) {
            const float bh = TextHeight(b.body, kBodySize, kView.x);
            ShowLines(UiText(w, content, (name + "Text").c_str(), b.body, kBodySize, {kView.x, bh},
                             {0, y - bh / 2}, kWhite),
                      b.body);
            y -= bh;
        }
        y -= kGap;
    }
    // The scroll view cuts the drawing to the view's rectangle, which keeps long credits off the
    // title and the button.
    auto* scroll = view->AddComponent<engine::ScrollView>(content);
    p->scroll = scroll;
    p->btnBack =
        WideButton(w, d, "BtnBack", "", Key("common.back"), {0, -440}, Call(p, &PanelCredits::ClickBack));
    return p;
}

}  // namespace

// Builds the four panels of a run under one parent and hands three of them to the session as plain
// objects. The continue offer is not given to the session; it is reached through the game-over
// panel or the returned struct.
SessionPanels BuildSessionPanels(World& w, GameObject* parent, GamePlayManager& session) {
    SessionPanels panels;
    panels.pause = BuildPause(w, parent);
    panels.complete = BuildComplete(w, parent);
    panels.gameOver = BuildGameOver(w, parent);
    // After the game-over panel for two reasons: it takes a reference to it, and as a later child
    // of the same parent it draws on top.
    panels.moreLive = BuildMoreLive(w, parent, *panels.gameOver);
    // The two panels point at each other, so this half of the link has to wait until both exist.
    panels.gameOver->moreLive = panels.moreLive;
    session.panelPause = &panels.pause->gameObject();
    session.panelComplete = &panels.complete->gameObject();
    session.panelGameOver = &panels.gameOver->gameObject();
    return panels;
}

// Settings dialog. Rows are placed by number through `row`, not by the order in which they are
// built: the language row is number 7 but is built after number 10. Renumbering a row means
// changing the focus list at the end as well, since that follows the rows from top to bottom.
PanelSetting* BuildSettingPanel(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelSetting");
    auto* p = panel->AddComponent<PanelSetting>();
    GameObject* d = Dialog(w, panel, {600, 1160}, {0, 20});
    UiLabel(w, d, "Title", Key("common.settings"), 60, {520, 90}, {0, 505}, kGold);
    // Without the display switches (a phone's browser) the rows are a thumb's 88 units apart;
    // with them, 68 (a desktop's mouse). The display switches come last, under the language, then
    // the online scores switch where a score server is known.
    const bool display = HasDisplaySwitches(w);
    // At a pitch of 88 the 88-high grip exactly fills the space between two check boxes. At 68 the
    // lift keeps it off the box below: row 1 is at 344, so a 56-high grip would reach 316, inside
    // the Music box that begins at 320; raised by 5 it ends at 321.
    const float pitch = display ? 68 : 88, grip = display ? 56 : 88, lift = display ? 5 : 0;
    // Counts down from 412, the Sound row. Row 7, the language, is at 412 - 7 * 88 = -204, or at
    // -64 with the tighter pitch.
    const auto row = [pitch](int n) { return 412 - pitch * static_cast<float>(n); };
    p->checkSound = SwitchRow(w, d, "Sound", "icon_sound", Key("common.sound"), row(0),
                              Call(p, &PanelSetting::ClickSound));
    // The sliders keep their listeners, so these hold a handle to the panel and look it up on
    // every change; if it is gone, the change is dropped. Call does not fit here because a
    // listener receives the new volume, not an object.
    engine::Handle<PanelSetting> self(p);
    p->sliderSound = SliderRow(w, d, "SoundVolume", row(1) + lift, grip);
    p->sliderSound->AddListener([self](float v) {
        if (PanelSetting* s = self.get()) s->SetSoundVolume(v);
    });
    p->checkMusic = SwitchRow(w, d, "Music", "icon_music", Key("common.music"), row(2),
                              Call(p, &PanelSetting::ClickMusic));
    p->sliderMusic = SliderRow(w, d, "MusicVolume", row(3) + lift, grip);
    p->sliderMusic->AddListener([self](float v) {
        if (PanelSetting* s = self.get()) s->SetMusicVolume(v);
    });
    p->checkFlashing = SwitchRow(w, d, "Flashing", "", Key("settings.flashing"), row(4),
                                 Call(p, &PanelSetting::ClickFlashing));
    p->checkHouseAds = SwitchRow(w, d, "HouseAds", "", Key("settings.houseAds"), row(5),
                                 Call(p, &PanelSetting::ClickHouseAds));
    p->checkRelaxed = SwitchRow(w, d, "Relaxed", "", Key("settings.relaxed"), row(6),
                                Call(p, &PanelSetting::ClickRelaxed), 25);
    // The display switches are built whatever `display` says; in this function the flag changes
    // only the pitch, the grip and the lift.
    p->checkFullscreen = SwitchRow(w, d, "Fullscreen", "", Key("settings.fullscreen"), row(8),
                                   Call(p, &PanelSetting::ClickFullscreen));
    p->checkVsync =
        SwitchRow(w, d, "Vsync", "", Key("settings.vsync"), row(9), Call(p, &PanelSetting::ClickVsync));
    p->checkOnline =
        SwitchRow(w, d, "Online", "", Key("settings.online"), row(10), Call(p, &PanelSetting::ClickOnline));
    {
        // The language row: its button shows the language in force by its own name.
        GameObject* language = UiRect(w, d, "Language", {480, 90}, {0, row(7)});
        UiLabel(w, language, "Label", Key("settings.language"), 32, {200, 60}, {-140, 0}, kWhite,
                engine::TextAlign::Left);
        Button* b = UiButton(w, language, "BtnLanguage", "button", {240, 88}, {110, 0});
        b->pressedSprite = "button_pressed";
        // Starts empty and is kept in `p`, because the name it shows changes with the language. As
        // a child of the button it moves with it.
        p->txtLanguage = UiLabel(w, &b->gameObject(), "Text", "", 30, {220, 56}, {0, 3});
        p->btnLanguage = UiBind(b, Call(p, &PanelSetting::ClickLanguage));
    }
    const float kLinksY = -352;
    p->btnRate = LinkButton(w, d, "BtnRate", "icon_star", Key("common.rate"), {-170, kLinksY},
                            Call(p, &PanelSetting::ClickRate));
    p->btnMoreGames = LinkButton(w, d, "BtnMoreGames", "icon_games", Key("common.moreGames"), {0, kLinksY},
                                 Call(p, &PanelSetting::ClickMoreGames));
    p->btnShare = LinkButton(w, d, "BtnShare", "icon_share", Key("settings.share"), {170, kLinksY},
                             Call(p, &PanelSetting::ClickShare));
    p->btnControls = LinkButton(w, d, "BtnControls", "icon_keys", Key("settings.controls"), {0, kLinksY},
                                Call(p, &PanelSetting::ClickControls));
    // CREDITS and OK share the bottom row.
    p->btnCredits = UiWideButton(w, d, "BtnCredits", "", Key("settings.credits"), {-140, -500},
                                 Call(p, &PanelSetting::ClickCredits), {260, 90});
    p->btnExit = UiWideButton(w, d, "BtnExit", "", Key("common.ok"), {140, -500},
                              Call(p, &PanelSetting::ClickExit), {260, 90});
    // Built last among the panel's children, so it draws over the dialog with all its rows.
    p->panelCredits = BuildCreditsPanel(w, panel);  // over the settings dialog
    // Tab order is the order on screen from top to bottom, with each volume slider straight after
    // its switch and the language button before the display switches.
    engine::FocusNavigator* keys = AddPanelKeys(
        panel, nullptr, CheckButton(p->checkSound.get()), p->sliderSound.get(),
        CheckButton(p->checkMusic.get()), p->sliderMusic.get(), CheckButton(p->checkFlashing.get()),
        CheckButton(p->checkHouseAds.get()), CheckButton(p->checkRelaxed.get()), p->btnLanguage.get(),
        CheckButton(p->checkFullscreen.get()), CheckButton(p->checkVsync.get()),
        CheckButton(p->checkOnline.get()), p->btnRate.get(), p->btnMoreGames.get(), p->btnShare.get(),
        p->btnControls.get(), p->btnCredits.get(), p->btnExit.get());
    // The settings keys wait while the credits are open. BuildHomeScreen later adds the controls
    // panel to the same list, finding this navigator on the panel by its type.
    keys->overlays.push_back(engine::Handle<GameObject>(&p->panelCredits->gameObject()));
    return p;
}

// High-score dialog: a board name between two arrows, column headings, a fixed set of row buttons,
// a status line and two buttons at the bottom. The rows are made once and kept in `rows`, with
// empty texts to be filled in.
PanelLeaderboard* BuildLeaderboardPanel(World& w, GameObject* parent) {
    GameObject* panel = Backdrop(w, parent, "PanelLeaderboard");
    auto* p = panel->AddComponent<PanelLeaderboard>();
    GameObject* d = Dialog(w, panel, {600, 1160}, {0, 20}, /*solid=*/true);
    UiLabel(w, d, "Title", Key("home.scores"), 60, {520, 90}, {0, 495}, kGold);
    p->btnPrev = RoundButton(w, d, "BtnBoardPrev", "icon_prev", "", {-215, 400},
                             Call(p, &PanelLeaderboard::ClickPrev));
    p->btnNext =
        RoundButton(w, d, "BtnBoardNext", "icon_next", "", {215, 400}, Call(p, &PanelLeaderboard::ClickNext));
    p->txtBoard = UiLabel(w, d, "TxtBoard", "", 40, {300, 64}, {0, 400});
    GameObject* head = UiRect(w, d, "Heading", {540, 36}, {0, 318});
    // The four columns' positions and widths are repeated by the row labels in the loop below.
    // Both sets have to change together, or the headings no longer stand over their values.
    UiLabel(w, head, "Rank", "#", 22, {60, 36}, {-215, 0}, kSky);
    UiLabel(w, head, "Name", Key("scores.name"), 22, {200, 36}, {-80, 0}, kSky, engine::TextAlign::Left);
    UiLabel(w, head, "Score", Key("scores.score"), 22, {110, 36}, {75, 0}, kSky, engine::TextAlign::Right);
    UiLabel(w, head, "Date", Key("scores.date"), 22, {110, 36}, {188, 0}, kSky);
    // Made before the rows so that the loop can add each one as it is built. Tab order becomes the
    // arrows, the rows from top to bottom, then the two bottom buttons.
    engine::FocusNavigator* keys = AddPanelKeys(panel, nullptr, p->btnPrev.get(), p->btnNext.get());
    for (int i = 0; i < PanelLeaderboard::kRows; ++i) {
        const std::string name = "Row" + std::to_string(i + 1);
        // Rows are 88 high and 90 apart, starting at 254: the second is at 164. Eight rows would
        // end at -420, just above the bottom buttons, whose tops are at -425, so a greater kRows
        // needs a new layout.
        Button* b =
            UiButton(w, d, name.c_str(), "button", {520, 88}, {0, 254.f - static_cast<float>(i) * 90.f});
        GameObject* row = &b->gameObject();
        engine::Handle<PanelLeaderboard> self(p);
        // The index is captured by value and counts from 0, while the object names count from 1:
        // "Row1" reports 0. The handle covers a panel that is gone by the time of the click.
        UiBind(b, [self, i](GameObject* button) {
            if (PanelLeaderboard* s = self.get()) s->ClickRow(i, button);
        });
        auto& parts = p->rows[static_cast<size_t>(i)];
        parts.button = b;
        parts.rank = UiLabel(w, row, "Rank", "", 26, {60, 50}, {-215, 2}, kGold);
        parts.name = UiLabel(w, row, "Name", "", 24, {200, 50}, {-80, 2}, kWhite, engine::TextAlign::Left);
        parts.score = UiLabel(w, row, "Score", "", 26, {110, 50}, {75, 2}, kWhite, engine::TextAlign::Right);
        parts.date = UiLabel(w, row, "Date", "", 17, {110, 50}, {188, 2}, kSky);
        // Hidden until there is something to show, so an unfilled row leaves no empty frame on the
        // board.
        b->gameObject().SetActive(false);
        keys->Add(b);
    }
    // Shares the rows' area, from 100 down to -20, which is free while the rows are hidden. Built
    // after them, it draws on top.
    p->txtStatus = UiLabel(w, d, "TxtStatus", "", 30, {520, 120}, {0, 40}, kSky);
    // Put together by hand, unlike the OK button beside it, because the panel also keeps the label
    // in `txtAround`.
    p->btnAround = UiButton(w, d, "BtnAround", "button", {260, 90}, {-140, -470});
    p->txtAround =
        UiLabel(w, &p->btnAround->gameObject(), "Text", Key("scores.around"), 30, {240, 70}, {0, 4});
    UiBind(p->btnAround.get(), Call(p, &PanelLeaderboard::ClickAround));
    p->btnClose = UiWideButton(w, d, "BtnClose", "", Key("common.ok"), {140, -470},
                               Call(p, &PanelLeaderboard::ClickClose), {260, 90});
    // Added after the loop, which puts both behind the last row in Tab order.
    keys->Add(p->btnAround.get());
    keys->Add(p->btnClose.get());
    return p;
}

// The quit question, which BuildHomeScreen opens from its back key. It is built solid because the
// home screen's buttons lie right behind it.
PanelQuit* BuildQuitPanel(World& w, GameObject* parent) {
    GameObject* bg = nullptr;
    GameObject* panel = Backdrop(w, parent, "PanelQuit", &bg);
    auto* p = panel->AddComponent<PanelQuit>();
    p->goBg = bg;
    GameObject* d = Dialog(w, panel, {560, 420}, {0, 40}, /*solid=*/true);
    UiLabel(w, d, "Title", Key("quit.title"), 46, {500, 70}, {0, 105}, kGold);
    UiLabel(w, d, "Info", Key("quit.info"), 26, {500, 40}, {0, 40}, kSky);
    // The two buttons mirror each other: 220 wide at -120 and 120, they leave a gap of 20 between
    // them.
    p->btnNo = UiButton(w, d, "BtnNo", "button", {220, 100}, {-120, -90});
    UiLabel(w, &p->btnNo->gameObject(), "Text", Key("common.no"), 40, {200, 70}, {0, 4});
    UiBind(p->btnNo.get(), Call(p, &PanelQuit::ClickNo));
    p->btnYes = UiButton(w, d, "BtnYes", "button", {220, 100}, {120, -90});
    UiLabel(w, &p->btnYes->gameObject(), "Text", Key("common.yes"), 40, {200, 70}, {0, 4});
    UiBind(p->btnYes.get(), Call(p, &PanelQuit::ClickYes));
    // Enter on a quit question that was never moved keeps the game.
    AddPanelKeys(panel, p->btnNo.get(), p->btnNo.get(), p->btnYes.get());
    return p;
}

}  // namespace game
