/*
 * Carries out system requests through SDL, recording links and shared text before trying them;
 * failures are only logged.
 */
#include "platform/sdl/SdlSystemServices.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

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
    // The base class handles the request first; the queued SDL_QUIT then reaches whatever loop
    // polls SDL events.
    SystemServices::Quit();
    SDL_Event e{};
    e.type = SDL_QUIT;
    if (SDL_PushEvent(&e) < 0) LogWarn("quit: {}", SDL_GetError());
}

void SdlSystemServices::ShareText(std::string_view text) {
    Record(sharedTexts_, text);
    // SDL needs a null-terminated string, which a string_view does not promise.
    const std::string s(text);
    if (SDL_SetClipboardText(s.c_str()) != 0)
        LogWarn("share: cannot copy to the clipboard: {}", SDL_GetError());
    else
        LogInfo("share: copied to the clipboard: {}", s);
}

}  // namespace engine
