/*
 * Reads and saves the session token through the profile store, skipping the write when the stored
 * text already matches.
 */
#include "app/helpers/service/SessionToken.h"

#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

std::string sessionToken(const ProfileStore& store) { return store.text(sessionTokenKey); }

void storeSessionToken(ProfileStore& store, const std::string& token) {
    if (store.text(sessionTokenKey) != token) store.set(sessionTokenKey, token);
}

}  // namespace veltrino::app
