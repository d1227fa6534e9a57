/*
 * Drops the identity keys through a single remove call, so the record is flushed once, and returns
 * that result.
 */
#include "app/helpers/store/FacebookSignOut.h"

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"

namespace veltrino::app {

bool clearFacebookIdentity(ProfileStore& store) {
    namespace keys = profile_keys;
    return store.remove({keys::fbid, keys::name, keys::email, keys::firstname, keys::icon, keys::username});
}

}  // namespace veltrino::app
