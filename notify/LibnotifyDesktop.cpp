#include "notify/LibnotifyDesktop.h"

#include <libnotify/notify.h>

#include <iostream>
#include <stdexcept>

namespace veltrino::notify {
namespace {

void clicked(NotifyNotification* /*shown*/, char* /*action*/, gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
}

void forget(gpointer data) { delete static_cast<std::function<void()>*>(data); }

void closed(NotifyNotification* shown, gpointer /*unused*/) { g_object_unref(shown); }

}  // namespace

LibnotifyDesktop::LibnotifyDesktop() {
    if (notify_init("Veltrino") == FALSE) throw std::runtime_error("libnotify did not start");
}

LibnotifyDesktop::~LibnotifyDesktop() { notify_uninit(); }

void LibnotifyDesktop::show(const std::string& title, const std::string& body, std::function<void()> opened) {
    NotifyNotification* shown = notify_notification_new(title.c_str(), body.c_str(), "veltrino");
    notify_notification_set_hint_string(shown, "desktop-entry", "veltrino");
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): libnotify owns it and frees it through forget()
    auto* callback = new std::function<void()>(std::move(opened));
    notify_notification_add_action(shown, "default", "Open Veltrino", clicked, callback, forget);
    g_signal_connect(shown, "closed", G_CALLBACK(closed), nullptr);
    GError* error = nullptr;
    if (notify_notification_show(shown, &error) == FALSE) {
        // No notification service on this session: say so and go on; the next note may find one.
        std::cerr << "veltrino-notify: cannot show a notification: " << (error ? error->message : "?")
                  << '\n';
        if (error != nullptr) g_error_free(error);
        g_object_unref(shown);
    }
}

}  // namespace veltrino::notify
