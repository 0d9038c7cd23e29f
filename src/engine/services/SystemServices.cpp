/*
 * Carries out system requests without a real system behind them: addresses and shared texts are
 * kept in lists and logged, and a quit request only sets a flag. Of gives the world its one
 * instance, made on first use.
 */
#include "engine/services/SystemServices.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SystemServices& SystemServices::Of(World& w) {
    if (auto* s = w.GetService<SystemServices>()) return *s;
    w.SetService<SystemServices>(std::make_shared<SystemServices>());
    return *w.GetService<SystemServices>();
}

void SystemServices::OpenURL(std::string_view url) {
    Record(openedUrls_, url);
    LogInfo("open address: {}", url);
}

void SystemServices::ShareText(std::string_view text) {
    Record(sharedTexts_, text);
    LogInfo("share: {}", text);
}

void SystemServices::Quit() {
    quitRequested_ = true;
    LogInfo("quit asked");
}

const char* SystemServices::platformName() const {
    switch (platform()) {
        case RuntimePlatform::Headless:
            return "headless";
        case RuntimePlatform::Desktop:
            return "desktop";
        case RuntimePlatform::Phone:
            return "phone";
    }
    // Reached only for a value outside the enumerators, which the switch lets through.
    return "headless";
}

}  // namespace engine
