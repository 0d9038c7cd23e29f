/*
 * Passes requests to open a link, share text, quit or change the display on to SDL or, in an
 * Emscripten build, to the browser. OpenURL and ShareText hand their argument to Record before
 * they try the system, and a failure there is logged, not returned. The display setters go through
 * callbacks that may be empty.
 */
#include "frontends/sdl/SdlSystemServices.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void SdlSystemServices::OpenURL(std::string_view url) {
    Record(openedUrls_, url);
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0)
        LogWarn("cannot open {}: {}", text, SDL_GetError());
    else
        LogInfo("opened {}", text);
}

void SdlSystemServices::Quit() {
    SystemServices::Quit();
    SDL_Event e{};
    e.type = SDL_QUIT;
    if (SDL_PushEvent(&e) < 0) LogWarn("quit: {}", SDL_GetError());
}

void SdlSystemServices::SetFullscreen(bool on) {
    // fullscreen() asks isFullscreen when that is set, so this compares with what the window
    // reports, not with the last request. The stored value answers when there is no such callback.
    if (setFullscreen && on != fullscreen()) setFullscreen(on);
    fullscreen_ = on;
}

void SdlSystemServices::SetVsync(bool on) {
    if (setVsync && on != vsync_) setVsync(on);
    vsync_ = on;
}

RuntimePlatform SdlSystemServices::platform() const {
#if defined(__EMSCRIPTEN__)
    const int coarse =
        EM_ASM_INT({ return window.matchMedia && matchMedia("(pointer: coarse)").matches ? 1 : 0; });
    return coarse ? RuntimePlatform::Phone : RuntimePlatform::Desktop;
#else
    return RuntimePlatform::Desktop;
#endif
}

std::string SdlSystemServices::preferredLocale() const {
#if defined(__EMSCRIPTEN__)
    // The browser's language ("fr-FR"), as the page would be shown in.
    char* lang = reinterpret_cast<char*>(EM_ASM_PTR({
        const l = (navigator.languages && navigator.languages[0]) || navigator.language || "";
        return stringToNewUTF8(l);
    }));
    std::string out = lang ? lang : "";
    // stringToNewUTF8 allocates with malloc, so the copy is released here.
    std::free(lang);
    return out;
#else
    std::string out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The country is left out: "fr",
        // not "fr-FR".
        if (locales[0].language) out = locales[0].language;
        SDL_free(locales);
    }
    return out;
#endif
}

void SdlSystemServices::ShareText(std::string_view text) {
    Record(sharedTexts_, text);
    const std::string s(text);
#if defined(__EMSCRIPTEN__)
    // A phone's share sheet where the browser has one.
    const int shared = EM_ASM_INT(
        {
            if (!navigator.share) return 0;
            navigator.share({text : UTF8ToString($0)}).catch(function(e){});
            return 1;
        },
        s.c_str());
    // The answer is 1 once the sheet is asked for. A later rejection is swallowed, so dismissing
    // the sheet does not fall back to the clipboard.
    if (shared) {
        LogInfo("share: offered to the system: {}", s);
        return;
    }
#endif
    if (SDL_SetClipboardText(s.c_str()) != 0)
        LogWarn("share: cannot copy to the clipboard: {}", SDL_GetError());
    else
        LogInfo("share: copied to the clipboard: {}", s);
}

}  // namespace engine
