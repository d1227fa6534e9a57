/*
 * Runs a Facebook login and then a request for the player's own record, and turns the answer into
 * a profile that can be stored. Each step starts in the callback of the one before, and the
 * callbacks hold the service and the dialogs by reference, so both must outlive the exchange.
 */
#include "app/helpers/account/FacebookConnect.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "app/platform/AlertDialogs.h"
#include "app/platform/FacebookService.h"

namespace veltrino::app {

namespace {

// A missing member and one that is not a string both give an empty text; get<std::string>() would
// throw on a number or null.
std::string memberText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<FacebookProfile> facebookProfileOf(const nlohmann::json& me) {
    // The id must be a non-empty string: {"id": 42} gives no profile, since memberText() turns the
    // number into an empty text.
    if (!me.is_object() || memberText(me, "id").empty()) return std::nullopt;
    return FacebookProfile{memberText(me, "id"), memberText(me, "name"), memberText(me, "email"),
                           memberText(me, "first_name"), memberText(me, "username")};
}

void connectFacebook(FacebookService& facebook, AlertDialogs& dialogs,
                     std::function<void(const FacebookProfile&)> connected) {
    dialogs.toast("Launching Facebook connect...");
    facebook.login(
        {"email"}, [&facebook, &dialogs, connected = std::move(connected)](const FacebookLogin& login) {
            if (login.outcome != FacebookLogin::Outcome::LoggedIn) {
                dialogs.toast("Error connecting with Facebook. Check your data connection & Try again.");
                return;
            }
            facebook.graphRequest("me", "GET", {}, [&dialogs, connected](const GraphReply& me) {
                const auto profile =
                    me.problem == GraphReply::Problem::None ? facebookProfileOf(me.body) : std::nullopt;
                // A failed request and an answer without a usable id end here alike.
                if (!profile) {
                    dialogs.toast("Error getting Facebook Info. Check your data connection & Try again.");
                    return;
                }
                connected(*profile);
            });
        });
}

void storeFacebookProfile(ProfileStore& store, const FacebookProfile& profile,
                          const std::string& pictureAddress) {
    // Members the answer lacked are empty texts by now and are written as such, not skipped.
    store.set(profile_keys::fbid, profile.fbid);
    store.set(profile_keys::name, profile.name);
    store.set(profile_keys::email, profile.email);
    store.set(profile_keys::firstname, profile.firstname);
    store.set(profile_keys::icon, pictureAddress);
}

}  // namespace veltrino::app
