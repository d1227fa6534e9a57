/*
 * Hands addresses to the system's opener and turns a share into a mailto link that takes the same
 * path. A refusal or failure is traced and returned as false, not thrown.
 */
#include "engine/sdl/SdlLinkOpener.h"

#include "engine/core/Trace.h"

#include <SDL.h>

namespace veltrino::sdl {

bool SdlLinkOpener::openUrl(const std::string& url) {
    // Without a scheme, an opener such as xdg-open could take the text for a local file.
    if (!engine::hasUrlScheme(url)) {
        engine::trace("links: refused \"" + url + "\", which has no scheme");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::trace("links: the system could not open " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

bool SdlLinkOpener::shareText(const std::string& subject, const std::string& text,
                              const std::string& /*chooserTitle*/) {
    return openUrl(engine::mailtoLink(subject, text));
}

}  // namespace veltrino::sdl
