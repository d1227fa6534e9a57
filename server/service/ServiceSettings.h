#pragma once

namespace veltrino::server {

struct ServiceSettings {
    int latestAndroidVersion = 2;  // what checkIn reports; older builds ask the player to update
    int latestIosVersion = 2;
    bool exhibitionMode = false;  // lets the two fixed demo accounts (uid 1 and 2) sign in
};

}  // namespace veltrino::server
