#pragma once

#include "engine/time/Animatable.h"
#include "engine/time/DelayedCall.h"
#include "engine/time/FrameHandler.h"
#include "engine/time/Transition.h"
#include "engine/time/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace veltrino::engine {

// The frame clock. Anything may be added or removed from inside an update, including the
// animatable being advanced; objects added during an update first move on the next one.
class Juggler final : public Animatable {
public:
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    [[nodiscard]] bool contains(const Animatable* object) const;
    void removeTweens(const void* target);
    [[nodiscard]] bool containsTweens(const void* target) const;
    void purge();

    // A tween already added to this juggler; configure it through the returned pointer.
    std::shared_ptr<Tween> tween(const void* target, double duration,
                                 Transition transition = Transition::Linear);
    std::shared_ptr<DelayedCall> delayedCall(std::function<void()> call, double delay, int repeatCount = 1);
    std::shared_ptr<FrameHandler> onEnterFrame(std::function<void(double)> handler);

    // Stopped, advanceTime does nothing; everything continues from where it was on start().
    void stop() { running_ = false; }
    void start() { running_ = true; }
    [[nodiscard]] bool isRunning() const { return running_; }

    void advanceTime(double seconds) override;
    // Seconds this juggler has advanced while running.
    [[nodiscard]] double elapsedTime() const { return elapsed_; }

private:
    // Drops emptied and finished slots, but never while an update walks the list.
    void compact();

    std::vector<std::shared_ptr<Animatable>> objects_;
    double elapsed_ = 0.0;
    int depth_ = 0;
    bool running_ = true;
};

}  // namespace veltrino::engine
