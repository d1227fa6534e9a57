#pragma once

namespace veltrino::engine {

// Anything the frame clock moves forward: tweens, delayed calls, per-frame handlers, particle systems.
class Animatable {
public:
    virtual ~Animatable() = default;

    virtual void advanceTime(double seconds) = 0;

    // A finished animatable is dropped by the juggler that holds it, after the step in which it finished.
    [[nodiscard]] virtual bool isFinished() const { return false; }
};

}  // namespace veltrino::engine
