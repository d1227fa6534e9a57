#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrino::server {

enum class PushKind { NewGame, Turn, GameOver };

// One notification for the opponent of a game; the device ids are the ones its account calls stored.
struct PushMessage {
    std::int64_t recipientUid = 0;
    std::vector<std::string> androidIds;
    std::vector<std::string> iosIds;
    bool development = false;  // deliver through the push services' development environment
    PushKind kind = PushKind::Turn;
    std::int64_t gameId = 0;

    bool operator==(const PushMessage&) const = default;
};

// Delivers notifications; called from several worker threads at once, after the change is stored.
// It must not block the caller for long; a delivery failure is its own business, not the caller's.
class PushSender {
public:
    virtual ~PushSender() = default;
    virtual void notify(const PushMessage& message) = 0;
};

}  // namespace veltrino::server
