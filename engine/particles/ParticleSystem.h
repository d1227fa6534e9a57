#pragma once

#include "engine/core/Signal.h"
#include "engine/formats/ParticleDescription.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/time/Animatable.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace veltrino::engine {

// Particles of one description, moved by the frame clock. New particles come at maxParticles /
// lifespan per second while emitting, never more than maxParticles alive at once. Colours, their
// variances and the end size may change at any time; they shape the particles born after the change.
class ParticleSystem : public Animatable {
public:
    // `seed` decides every particle's spread (engine::Random::nextSeed() in the game). Throws
    // std::invalid_argument for a lifespan that is not above 0 or a negative maxParticles.
    ParticleSystem(ParticleDescription description, std::uint32_t seed);

    // Emits for the description's duration (negative there: until stop()).
    void start();
    // Emits for `seconds`; a negative or endless value emits until stop().
    void start(double seconds);
    // Ends emission; the live particles play out their lives.
    void stop();
    // Drops every live particle at once.
    void clear();
    [[nodiscard]] bool isEmitting() const { return emitting_; }

    // Where particles are born, in this system's space; the description's sourcePosition is only
    // where its editor showed it and is not used.
    [[nodiscard]] float emitterX() const { return emitterX_; }
    [[nodiscard]] float emitterY() const { return emitterY_; }
    void setEmitterPosition(float x, float y);

    void setStartColor(const ParticleColor& color) { settings_.startColor = color; }
    void setEndColor(const ParticleColor& color) { settings_.finishColor = color; }
    void setStartColorVariance(const ParticleColor& variance) { settings_.startColorVariance = variance; }
    void setEndColorVariance(const ParticleColor& variance) { settings_.finishColorVariance = variance; }
    void setEndSize(float size) { settings_.finishSize = size; }
    // The description with the changes made since.
    [[nodiscard]] const ParticleDescription& settings() const { return settings_; }

    // Once per start(): when emission has ended and the last particle has died.
    Connection onComplete(std::function<void()> listener) { return completed_.connect(std::move(listener)); }

    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }

    void advanceTime(double seconds) override;

private:
    void emit(double seconds);
    void spawn(float age);
    void advanceParticle(Particle& particle, float seconds) const;

    ParticleDescription settings_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    float emitterX_ = 0.f, emitterY_ = 0.f;
    bool emitting_ = false;
    bool completionDue_ = false;
    double emissionElapsed_ = 0.0;
    double emissionDuration_ = 0.0;
    std::int64_t slotsUsed_ = 0;
    Signal<> completed_;
};

}  // namespace veltrino::engine
