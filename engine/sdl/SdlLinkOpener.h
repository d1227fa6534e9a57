#pragma once

#include "engine/platform/LinkOpener.h"

namespace veltrino::sdl {

// The system's opener through SDL: on Linux a detached xdg-open with the address as its one
// argument, no shell between, so the game never waits for a browser. The desktop has no share
// chooser: a share becomes a mail.
class SdlLinkOpener final : public engine::LinkOpener {
public:
    bool openUrl(const std::string& url) override;
    bool shareText(const std::string& subject, const std::string& text,
                   const std::string& chooserTitle) override;
};

}  // namespace veltrino::sdl
