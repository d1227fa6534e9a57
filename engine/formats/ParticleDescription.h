#pragma once

#include <string>

namespace veltrino::engine {

struct ParticleColor {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

    friend bool operator==(const ParticleColor&, const ParticleColor&) = default;
};

struct ParticleVector {
    float x = 0.f, y = 0.f;

    friend bool operator==(const ParticleVector&, const ParticleVector&) = default;
};

enum class EmitterType { Gravity = 0, Radial = 1 };

// A particle effect as the .pex description states it. Angles and spins are in degrees, as in the
// file; every "variance" spreads its value evenly by up to that much either way.
struct ParticleDescription {
    std::string textureName;
    EmitterType emitterType = EmitterType::Gravity;

    ParticleVector sourcePosition, sourcePositionVariance;
    int maxParticles = 0;
    float lifespan = 0.f, lifespanVariance = 0.f;
    float duration = -1.f;  // seconds of emission; negative: until stopped

    // Gravity emitters.
    float speed = 0.f, speedVariance = 0.f;
    float angle = 0.f, angleVariance = 0.f;
    ParticleVector gravity;
    float radialAcceleration = 0.f, radialAccelerationVariance = 0.f;
    float tangentialAcceleration = 0.f, tangentialAccelerationVariance = 0.f;

    // Radial emitters: particles circle the emitter, from maxRadius in towards minRadius.
    float maxRadius = 0.f, maxRadiusVariance = 0.f;
    float minRadius = 0.f, minRadiusVariance = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVariance = 0.f;

    ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;
    float startSize = 0.f, startSizeVariance = 0.f, finishSize = 0.f, finishSizeVariance = 0.f;
    float rotationStart = 0.f, rotationStartVariance = 0.f, rotationEnd = 0.f, rotationEndVariance = 0.f;

    // GL blend factors as written in the file; a destination of 1 (GL_ONE) means additive.
    int blendFuncSource = 770, blendFuncDestination = 771;

    [[nodiscard]] bool additive() const { return blendFuncDestination == 1; }
    // Particles per second that keep maxParticles alive at the average lifespan.
    [[nodiscard]] double emissionRate() const { return maxParticles / static_cast<double>(lifespan); }
};

}  // namespace veltrino::engine
