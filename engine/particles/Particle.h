#pragma once

#include "engine/formats/ParticleDescription.h"

namespace veltrino::engine {

// One live particle, in the particle system's space. Deltas are per second.
struct Particle {
    float x = 0.f, y = 0.f;
    float startX = 0.f,
          startY = 0.f;  // the emitter where it was born; gravity emitters pull and swirl about it
    float velocityX = 0.f, velocityY = 0.f;
    float radialAcceleration = 0.f, tangentialAcceleration = 0.f;
    float emitRadius = 0.f, emitRadiusDelta = 0.f;
    float emitRotation = 0.f, emitRotationDelta = 0.f;  // radians
    float rotation = 0.f, rotationDelta = 0.f;          // radians
    float size = 0.f, sizeDelta = 0.f;                  // edge length in pixels
    ParticleColor color, colorDelta;
    float currentTime = 0.f, totalTime = 0.f;
};

}  // namespace veltrino::engine
