#pragma once

#include <cstddef>

namespace veltrino::server {

struct ServiceSettings {
    int latestAndroidVersion = 2;  // what checkIn reports; older builds ask the player to update
    int latestIosVersion = 2;
    bool exhibitionMode = false;  // lets the two fixed demo accounts (uid 1 and 2) sign in
    // Memory for check-in replies kept between writes; 0 keeps none. Only for a database no other
    // process writes to: their writes would not make these replies go.
    std::size_t checkInCacheBytes = std::size_t{16} << 20;
    // Argon2id hashes at once (64 MiB each); more sign-ins wait for a slot.
    int passwordHashesAtOnce = 4;
};

}  // namespace veltrino::server
