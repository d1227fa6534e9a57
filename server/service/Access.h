#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/service/Fault.h"
#include "server/store/Game.h"

namespace veltrino::server {

// The account the request's session belongs to; calls that act for an account refuse without one.
inline std::int64_t requireSession(const std::optional<std::int64_t>& sessionUid) {
    if (!sessionUid) throw Fault(faultcode::kNotAllowed, "this call needs a session; sign in first");
    return *sessionUid;
}

// The session must be the account the call names.
inline void requireSelf(const std::optional<std::int64_t>& sessionUid, std::int64_t uid) {
    if (requireSession(sessionUid) != uid) {
        throw Fault(faultcode::kNotAllowed,
                    "the session belongs to another account than " + std::to_string(uid));
    }
}

inline bool isPlayerOf(const Game& game, std::int64_t uid) {
    return uid != 0 && (game.p1.uid == uid || game.p2.uid == uid);
}

inline void requirePlayerOf(const Game& game, std::int64_t uid) {
    if (!isPlayerOf(game, uid)) {
        throw Fault(faultcode::kNotAllowed,
                    "account " + std::to_string(uid) + " does not play game " + std::to_string(game.id));
    }
}

}  // namespace veltrino::server
