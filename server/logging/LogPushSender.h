#pragma once

#include "server/push/PushSender.h"

namespace veltrino::server {

// Stands in for push delivery until the relay exists: one log line per notification, naming only
// the recipient and the game (device ids stay out of the log).
class LogPushSender final : public PushSender {
public:
    void notify(const PushMessage& message) override;
};

}  // namespace veltrino::server
