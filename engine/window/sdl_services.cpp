/*
 * Passes clipboard and URL requests to SDL; a failed write or launch logs a warning with SDL's
 * error and returns false.
 */
#include "engine/window/sdl_services.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine::window {

std::string SdlClipboard::Get() const {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    // SDL allocated the text, so it is copied first and then released with SDL_free.
    std::string out = text;
    SDL_free(text);
    return out;
}

bool SdlClipboard::Put(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    core::Log::Warning(std::string("[Clipboard] SDL_SetClipboardText failed: ") + SDL_GetError());
    return false;
}

bool SdlBrowser::Launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    core::Log::Warning("[Browser] could not open \"" + url + "\": " + SDL_GetError());
    return false;
}

}  // namespace engine::window
