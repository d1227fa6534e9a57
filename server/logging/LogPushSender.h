#pragma once

#include "server/push/PushSender.h"

namespace veltrino::server {

// One log line per notification, naming only the recipient and the game (device ids stay out of
// the log), then hands it to the sender that delivers it.
class LogPushSender final : public PushSender {
public:
    explicit LogPushSender(PushSender& deliver) : deliver_(deliver) {}
    void notify(const PushMessage& message) override;

private:
    PushSender& deliver_;
};

}  // namespace veltrino::server
