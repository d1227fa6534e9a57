/*
 * Simulates particles from birth to death. advanceTime drives it: it moves the living, removes the
 * dead, lets emit create the newborn, and announces completion once nothing is left. emit decides
 * when particles are due and spawn rolls their values, storing start values and per-second deltas
 * that advanceParticle then applies. start must be called before anything is emitted, and the
 * emitter position is read both at birth and, for radial particles, on each step.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace veltrino::engine {
namespace {

// Floor for both the start and the end size, so a wide variance cannot make a particle zero-sized
// or negative.
constexpr float kMinSize = 0.1f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

// A braced list is evaluated left to right, which fixes the order of the four random draws and
// keeps a seed repeatable.
ParticleColor spreadColor(const ParticleColor& base, const ParticleColor& variance, ParticleRandom& random) {
    return {base.r + random.spread(variance.r), base.g + random.spread(variance.g),
            base.b + random.spread(variance.b), base.a + random.spread(variance.a)};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleDescription description, std::uint32_t seed)
    : settings_(std::move(description)), random_(seed) {
    // Without these the emission rate is meaningless and emitting would never stop adding particles.
    if (!(settings_.lifespan > 0.f) || !std::isfinite(settings_.lifespan)) {
        // The test is negated so that NaN, which fails every comparison, is refused too.
        throw std::invalid_argument("ParticleSystem: the lifespan must be above 0");
    }
    if (settings_.maxParticles < 0) throw std::invalid_argument("ParticleSystem: maxParticles is negative");
}

void ParticleSystem::start() { start(settings_.duration); }

// Restarting keeps the live particles but begins the birth schedule again at slot 0. With 0
// seconds nothing is born, and completion follows on a later advanceTime once no particle lives.
void ParticleSystem::start(double seconds) {
    emitting_ = true;
    completionDue_ = true;
    emissionElapsed_ = 0.0;
    slotsUsed_ = 0;
    emissionDuration_ = seconds >= 0.0 ? seconds : std::numeric_limits<double>::infinity();
}

void ParticleSystem::stop() { emitting_ = false; }

// Does not announce completion itself; the next advanceTime does, if emission has ended and it is
// still due.
void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::setEmitterPosition(float x, float y) {
    emitterX_ = x;
    emitterY_ = y;
}

// The living move before emit runs because newborns are already aged by spawn and would otherwise
// move twice. Removing the dead first also frees their places under maxParticles. A negative step
// counts as 0.
void ParticleSystem::advanceTime(double seconds) {
    const double step = seconds > 0.0 ? seconds : 0.0;
    for (Particle& particle : particles_) advanceParticle(particle, static_cast<float>(step));
    std::erase_if(particles_, [](const Particle& p) { return p.currentTime >= p.totalTime; });
    if (emitting_) emit(step);

    if (completionDue_ && !emitting_ && particles_.empty()) {
        // Cleared before the signal, so a listener that calls start() makes a new completion due.
        completionDue_ = false;
        completed_.emit();  // last: a listener may release this system
    }
}

// At 50 births a second the interval is 0.02. A first step of 0.05 uses the slots at 0, 0.02 and
// 0.04, and the newborns are 0.05, 0.03 and 0.01 old.
void ParticleSystem::emit(double seconds) {
    const double rate = settings_.emissionRate();
    // With a rate of 0 nothing is born: slot 0 times infinity is NaN, and the loop's comparison
    // with it is false.
    const double interval = rate > 0.0 ? 1.0 / rate : std::numeric_limits<double>::infinity();
    const double now = emissionElapsed_ + seconds;
    const double emitUntil = std::min(now, emissionDuration_);
    // Birth times fall on a fixed grid from the start, so the count never drifts with the frame rate;
    // each newborn has already lived from its slot to now.
    while (static_cast<double>(slotsUsed_) * interval < emitUntil) {
        if (particles_.size() >= static_cast<std::size_t>(settings_.maxParticles)) {
            // Full: the remaining slots of this step go unused.
            slotsUsed_ = static_cast<std::int64_t>(std::ceil(emitUntil / interval));
            break;
        }
        const double born = static_cast<double>(slotsUsed_++) * interval;
        spawn(static_cast<float>(now - born));
    }
    emissionElapsed_ = now;
    if (now >= emissionDuration_) emitting_ = false;
}

// The order of the random draws is part of the effect: adding, removing or swapping one changes
// what a given seed produces. Values for both emitter types are rolled, whichever is in use.
void ParticleSystem::spawn(float age) {
    const ParticleDescription& d = settings_;
    const float lifespan = d.lifespan + random_.spread(d.lifespanVariance);
    // A variance wider than the lifespan can bring it to 0 or below; such a particle is skipped,
    // which also keeps the divisions by lifespan below valid.
    if (lifespan <= 0.f) return;

    Particle p;
    p.totalTime = lifespan;
    p.x = emitterX_ + random_.spread(d.sourcePositionVariance.x);
    p.y = emitterY_ + random_.spread(d.sourcePositionVariance.y);
    p.startX = emitterX_;
    p.startY = emitterY_;

    const float angle = radians(d.angle + random_.spread(d.angleVariance));
    const float speed = d.speed + random_.spread(d.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = d.radialAcceleration + random_.spread(d.radialAccelerationVariance);
    p.tangentialAcceleration = d.tangentialAcceleration + random_.spread(d.tangentialAccelerationVariance);

    p.emitRadius = d.maxRadius + random_.spread(d.maxRadiusVariance);
    // A rate that reaches the end radius at death: from 100 to 0 over 2 seconds is -50 per second.
    // Size, colour and rotation work the same way.
    p.emitRadiusDelta = (d.minRadius + random_.spread(d.minRadiusVariance) - p.emitRadius) / lifespan;
    p.emitRotation = angle;
    p.emitRotationDelta = radians(d.rotatePerSecond + random_.spread(d.rotatePerSecondVariance));

    const float startSize = std::max(kMinSize, d.startSize + random_.spread(d.startSizeVariance));
    const float endSize = std::max(kMinSize, d.finishSize + random_.spread(d.finishSizeVariance));
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / lifespan;

    p.color = spreadColor(d.startColor, d.startColorVariance, random_);
    const ParticleColor end = spreadColor(d.finishColor, d.finishColorVariance, random_);
    p.colorDelta = {(end.r - p.color.r) / lifespan, (end.g - p.color.g) / lifespan,
                    (end.b - p.color.b) / lifespan, (end.a - p.color.a) / lifespan};

    p.rotation = radians(d.rotationStart + random_.spread(d.rotationStartVariance));
    p.rotationDelta =
        (radians(d.rotationEnd + random_.spread(d.rotationEndVariance)) - p.rotation) / lifespan;

    // Brings the newborn to its state at the present moment in a single step; one that has
    // outlived its lifespan by then is not added.
    advanceParticle(p, age);
    if (p.currentTime < p.totalTime) particles_.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, float seconds) const {
    // Cut to the time left, so size, colour and the rest do not run past their end values: with
    // 0.1 left, a step of 0.25 counts as 0.1.
    const float dt = std::min(seconds, p.totalTime - p.currentTime);
    p.currentTime += dt;

    if (settings_.emitterType == EmitterType::Radial) {
        // Circles the emitter as it is now, so a moving emitter drags its ring along.
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Subtracting puts rotation 0 on the lower-x side: radius 50 about an emitter at x 100
        // gives x 50.
        p.x = emitterX_ - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        const float dx = p.x - p.startX;
        const float dy = p.y - p.startY;
        // The floor avoids dividing by zero for a particle exactly on its start point, which then
        // gets no outward direction and feels gravity alone.
        const float distance = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
        const float outX = dx / distance;
        const float outY = dy / distance;
        // The tangential push acts along the outward direction turned a quarter, (-outY, outX):
        // with outward (1, 0), a tangential value of 5 adds (0, 5).
        const float accelX =
            settings_.gravity.x + outX * p.radialAcceleration - outY * p.tangentialAcceleration;
        const float accelY =
            settings_.gravity.y + outY * p.radialAcceleration + outX * p.tangentialAcceleration;
        // Velocity changes first and the position then uses the new velocity; swapping the two
        // would alter the paths.
        p.velocityX += accelX * dt;
        p.velocityY += accelY * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }

    p.size += p.sizeDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
}

}  // namespace veltrino::engine
