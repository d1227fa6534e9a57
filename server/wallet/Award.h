#pragma once

#include <cstdint>
#include <string>

namespace veltrino::server {

// Bonus coins the service itself decided an account earned, for one event it verified (a stage
// reached, a prize claimed, a score shared). The event names the credit: the same event is
// credited once, however often it is asked for.
struct Award {
    std::int64_t uid = 0;
    std::int64_t coins = 0;
    std::string event;   // unique over all accounts and sources, e.g. "game-17:account-3:prize"
    std::string reason;  // the ledger's reason, e.g. "award prize"
};

}  // namespace veltrino::server
