/*
 * Runs the loading screen as a routine: it sets a tip, grows the bar to its full width in small
 * steps, then hides the screen and hands over to the level loader. Init prepares the screen and
 * starts the routine. The tip's text is built by a static function that gets its random choice and
 * the kind of device as arguments, so it reads no world state.
 */
#include "level/LoadingManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/UpperCase.h"
#include "engine/core/World.h"
#include "engine/services/SystemServices.h"
#include "level/GameTexts.h"
#include "level/LevelLoader.h"
#include "shell/PlaySession.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the argument's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string LoadingManager::TipText(std::string_view tut, const std::function<int(int)>& pick, bool touch,
                                    std::string_view prefix) {
    constexpr std::string_view kTouch = "touch:", kDesktop = "desktop:";
    std::vector<std::string_view> lines;
    std::string_view rest = Trim(tut);
    while (!rest.empty()) {
        // CR LF is cut twice; the empty piece between the two is dropped below like a blank line.
        const size_t cut = rest.find_first_of("\r\n");
        std::string_view line = Trim(rest.substr(0, cut));
        const std::string_view other = touch ? kDesktop : kTouch;
        const std::string_view own = touch ? kTouch : kDesktop;
        if (line.starts_with(other)) line = {};
        if (line.starts_with(own)) line = Trim(line.substr(own.size()));
        if (!line.empty()) lines.push_back(line);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    std::string tip(prefix);
    if (lines.empty()) return tip;
    tip.push_back(' ');
    // Reached only with at least one line, so the clamp range is valid; an index outside it is
    // pulled to the first or last line.
    const int i = std::clamp(pick(static_cast<int>(lines.size())), 0, static_cast<int>(lines.size()) - 1);
    tip += engine::UpperCase(lines[static_cast<size_t>(i)]);
    return tip;
}

void LoadingManager::Init() {
    engine::GameObject& self = gameObject();
    if (engine::GameObject* logo = trnLogo.get()) logo->SetParent(&self, true);
    self.SetActive(true);
    world().SetTimeScale(1);
    if (effLogo) effLogo();
    StartRoutine(RunProgress());
}

engine::Routine LoadingManager::RunProgress() {
    // Reset so that a later showing fills the bar from empty again.
    value = 0;
    if (engine::Text* tips = txtTips.get()) {
        engine::World& w = world();
        const Translations& tr = Translations::Of(w);
        // The tips in the language where it has them, else in English.
        const std::string own = tr.Resource(kTipsResource);
        // Without a text the tip is the prefix alone.
        const std::optional<std::string> tut =
            GameTexts(w).LoadText(HasGameText(w, own) ? std::string_view(own) : kTipsResource);
        const bool touch = engine::SystemServices::Of(w).platform() == engine::RuntimePlatform::Phone;
        tips->SetText(TipText(
            tut ? *tut : std::string(), [&w](int n) { return w.RandomInt(0, n - 1); }, touch,
            tr.Get("loading.tips")));
    }
    Session::Of(world()).state = StateGame::LOADING;
    engine::RectTransform* bar = imgProgress.get();
    const float height = bar ? bar->size().y : 0;
    for (;;) {
        if (value >= maxDx) {
            gameObject().SetActive(false);
            Session::Of(world()).isDie = false;
            if (LevelLoader* loader = loadMap.get()) {
                loader->Init();
            } else {
                engine::LogError("loading screen: no level loader, the level cannot start");
            }
            co_return;
        }
        // The cap makes the last step end on maxDx; the default width of 520 takes 260 steps of 2.
        value = std::min(value + kStep, maxDx);
        // A speed of zero or less waits zero seconds instead of being divided by.
        co_await engine::WaitSeconds(speed > 0 ? world().deltaTime() / speed : 0.f);
        // The handle is resolved again because the bar may have gone during the wait.
        if (engine::RectTransform* b = imgProgress.get()) b->SetSize({value, height});
    }
}

}  // namespace game
