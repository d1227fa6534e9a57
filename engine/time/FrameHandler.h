#pragma once

#include "engine/time/Animatable.h"

#include <functional>
#include <memory>

namespace veltrino::engine {

// Runs a function with the frame's elapsed seconds on every frame the juggler advances.
class FrameHandler final : public Animatable {
public:
    explicit FrameHandler(std::function<void(double)> handler);

    // Once this has expired the handler is dropped without running again.
    FrameHandler& guard(std::weak_ptr<const void> lifetime);
    // Safe from inside the handler itself.
    void cancel();

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return finished_; }

private:
    std::function<void(double)> handler_;
    bool finished_ = false;
    bool guarded_ = false;
    std::weak_ptr<const void> guard_;
};

}  // namespace veltrino::engine
