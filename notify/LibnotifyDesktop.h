#pragma once

#include "notify/Notifier.h"

namespace veltrino::notify {

// Desktop notifications through the freedesktop notification service, by libnotify. A click on the
// notification (its default action) runs its callback from the GLib main loop.
class LibnotifyDesktop final : public DesktopNotifications {
public:
    // Throws std::runtime_error when libnotify cannot start.
    LibnotifyDesktop();
    ~LibnotifyDesktop() override;
    LibnotifyDesktop(const LibnotifyDesktop&) = delete;
    LibnotifyDesktop& operator=(const LibnotifyDesktop&) = delete;

    void show(const std::string& title, const std::string& body, std::function<void()> opened) override;
};

}  // namespace veltrino::notify
