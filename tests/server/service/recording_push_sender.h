#pragma once

#include <mutex>
#include <vector>

#include "server/push/PushSender.h"

namespace veltrino::server::testing {

// Keeps every notification instead of delivering it.
class RecordingPushSender : public PushSender {
public:
    void notify(const PushMessage& message) override {
        std::lock_guard lock(mutex_);
        sent_.push_back(message);
    }

    std::vector<PushMessage> takeSent() {
        std::lock_guard lock(mutex_);
        return std::exchange(sent_, {});
    }

private:
    std::mutex mutex_;
    std::vector<PushMessage> sent_;
};

}  // namespace veltrino::server::testing
