#pragma once

#include <mutex>
#include <stdexcept>
#include <vector>

#include "server/push/PushSender.h"

namespace veltrino::server::testing {

// Keeps every notification instead of delivering it, or fails every delivery when told to.
class RecordingPushSender : public PushSender {
public:
    void notify(const PushMessage& message) override {
        std::lock_guard lock(mutex_);
        if (failing_) throw std::runtime_error("push relay unreachable");
        sent_.push_back(message);
    }

    void failDeliveries(bool failing) {
        std::lock_guard lock(mutex_);
        failing_ = failing;
    }

    std::vector<PushMessage> takeSent() {
        std::lock_guard lock(mutex_);
        return std::exchange(sent_, {});
    }

private:
    std::mutex mutex_;
    std::vector<PushMessage> sent_;
    bool failing_ = false;
};

}  // namespace veltrino::server::testing
