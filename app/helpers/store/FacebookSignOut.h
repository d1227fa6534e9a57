#pragma once

namespace veltrino::app {

class ProfileStore;

// Forgets the Facebook identity and the username in one write. The account id, the e-mail
// sign-in flag, push ids, coins, beat style and flags stay, so an e-mail player keeps playing.
bool clearFacebookIdentity(ProfileStore& store);

}  // namespace veltrino::app
