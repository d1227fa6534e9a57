/*
 * Steps a ParticleSystem through time by hand and checks births, deaths, completion and motion
 * against times worked out on paper. Nearly all tests start from the same description, whose birth
 * interval of 1/8 s and the matching steps are exact in binary, so events on a step boundary fall
 * predictably. A system emits between start and stop or the end of its duration, then lets live
 * particles run out and reports completion. The listener, settings changes, the random seed and a
 * Juggler are tested on top of that.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/time/Juggler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace veltrino::engine {
namespace {

// Eight particles living exactly one second: one is born every 0.125 s.
ParticleDescription steadyGlow() {
    ParticleDescription d;
    d.maxParticles = 8;
    d.lifespan = 1.f;
    d.startSize = 10.f;
    d.finishSize = 10.f;
    d.startColor = {1.f, 1.f, 1.f, 1.f};
    d.finishColor = {1.f, 1.f, 1.f, 0.f};
    return d;
}

// Rounding the step count matters for steps such as 1/60, where the quotient may land just below
// the whole number and a plain cast would lose a step. A time that is no multiple of the step is
// rounded to the nearest one.
void run(ParticleSystem& system, double seconds, double step = 0.125) {
    const auto steps = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i) system.advanceTime(step);
}

TEST(ParticleSystem, EmitsAtMaxParticlesPerLifespanAndNeverExceedsTheMaximum) {
    ParticleSystem system(steadyGlow(), 1);
    system.start();
    EXPECT_TRUE(system.isEmitting());
    // The birth due at exactly 0.5 belongs to the next step, so four exist now.
    system.advanceTime(0.5);  // births at 0, 0.125, 0.25, 0.375
    EXPECT_EQ(system.particles().size(), 4u);
    // Sixteen steps of 1/64 s bring the births at 0.5 and 0.625.
    run(system, 0.25, 1.0 / 64);  // the frame rate does not change the count
    EXPECT_EQ(system.particles().size(), 6u);
    // Births at 0.75 and 0.875 make eight, and one death leaves seven.
    system.advanceTime(0.25);  // the first one dies at 1.0
    EXPECT_EQ(system.particles().size(), 7u);

    ParticleDescription crowded = steadyGlow();
    // Lives now range from 0.1 to 1.9 s while the birth rate is unchanged, so without the limit
    // more than eight could be alive.
    crowded.lifespanVariance = 0.9f;  // long lives crowd the system
    ParticleSystem full(crowded, 2);
    full.start();
    for (int i = 0; i < 200; ++i) {
        // Long steps with several births alternate with short ones, since the limit has to hold
        // within a step as well.
        full.advanceTime(i % 7 == 0 ? 0.6 : 0.03);
        ASSERT_LE(full.particles().size(), 8u);
    }
    EXPECT_EQ(full.particles().size(), 8u);
}

TEST(ParticleSystem, CompletesOnceAfterTheDurationWhenTheLastParticleDies) {
    ParticleSystem system(steadyGlow(), 3);
    int completions = 0;
    system.onComplete([&] { ++completions; });
    system.start(0.5);
    run(system, 0.5);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_EQ(system.particles().size(), 4u);

    // The four deaths fall at 1.0, 1.125, 1.25 and 1.375, so a death at exactly 1.25 has already
    // happened.
    run(system, 0.75);  // t = 1.25: the one born at 0.375 still lives
    EXPECT_EQ(system.particles().size(), 1u);
    EXPECT_EQ(completions, 0);
    system.advanceTime(0.125);
    EXPECT_TRUE(system.particles().empty());
    EXPECT_EQ(completions, 1);
    run(system, 2.0);
    EXPECT_EQ(completions, 1);

    // One particle is born and dies a second later. The listener from before is still attached and
    // counts this run too.
    system.start(0.125);  // each run completes once
    run(system, 2.0);
    EXPECT_EQ(completions, 2);
}

TEST(ParticleSystem, StopLetsTheLiveParticlesFadeBeforeCompleting) {
    ParticleDescription d = steadyGlow();
    // A negative duration means no end of its own, so only stop() ends the emission.
    d.duration = -1.f;
    ParticleSystem system(d, 4);
    int completions = 0;
    system.onComplete([&] { ++completions; });
    system.start();  // the description's duration: until stopped
    run(system, 5.0);
    EXPECT_TRUE(system.isEmitting());
    system.stop();
    run(system, 0.75);  // the last one, born at 4.875, lives until 5.875
    EXPECT_FALSE(system.particles().empty());
    EXPECT_EQ(completions, 0);
    run(system, 0.125);
    EXPECT_EQ(completions, 1);

    ParticleSystem idle(d, 5);
    idle.onComplete([&] { ++completions; });
    idle.advanceTime(1.0);  // never started: nothing to complete
    idle.start();
    idle.stop();
    // Nothing was born between start and stop, so even a step of zero length must complete this
    // run. The step before start added nothing, which makes the total 2.
    idle.advanceTime(0.0);
    EXPECT_EQ(completions, 2);
}

TEST(ParticleSystem, ACompletionListenerMayReleaseTheSystem) {
    auto system = std::make_unique<ParticleSystem>(steadyGlow(), 6);
    // The listener destroys the system from within its own advanceTime, so no member may be
    // touched there once the listener has run. The particle born at 0 dies at 1.0, in the eighth
    // step; the loop's limit of 20 only keeps a failure from running forever.
    system->onComplete([&] { system.reset(); });
    system->start(0.1);
    for (int i = 0; i < 20 && system; ++i) system->advanceTime(0.125);
    EXPECT_EQ(system, nullptr);
}

TEST(ParticleSystem, ChangesAtRunTimeShapeParticlesBornAfterThem) {
    ParticleSystem system(steadyGlow(), 7);
    system.start();
    system.advanceTime(0.0625);  // one particle, born under the old settings
    // Only the end size changes; the start size stays 10, so the second particle will grow from 10
    // to 50.
    system.setEndSize(50.f);
    system.setStartColor({0.f, 0.f, 0.f, 1.f});
    system.setEndColor({0.f, 0.65f, 1.f, 1.f});
    // Time is now 0.1875. Stopping right afterwards prevents a third birth at 0.25.
    system.advanceTime(0.125);  // a second one, born at 0.125
    system.stop();
    ASSERT_EQ(system.particles().size(), 2u);
    system.advanceTime(0.75);  // the first is 0.9375 old, the second 0.8125
    ASSERT_EQ(system.particles().size(), 2u);

    const Particle& before = system.particles()[0];
    const Particle& after = system.particles()[1];
    // The first particle took its end values at birth, so it keeps size 10 and its red of 1.
    EXPECT_NEAR(before.size, 10.f, 1e-3);
    EXPECT_NEAR(before.color.r, 1.f, 1e-3);
    // Size follows age over lifespan: 10 + 40 * 0.8125 = 42.5. The colours use the same fraction,
    // so green reaches about 0.528.
    EXPECT_NEAR(after.size, 10.f + 40.f * 0.8125f, 1e-3);
    EXPECT_NEAR(after.color.r, 0.f, 1e-3);
    EXPECT_NEAR(after.color.g, 0.65f * 0.8125f, 1e-3);
    EXPECT_NEAR(after.color.b, 0.8125f, 1e-3);
    EXPECT_EQ(system.settings().finishColor, (ParticleColor{0.f, 0.65f, 1.f, 1.f}));
}

TEST(ParticleSystem, GravityEmitterMovesParticlesFromTheEmitter) {
    ParticleDescription d = steadyGlow();
    d.speed = 100.f;
    d.angle = 0.f;            // to the right
    d.gravity = {0.f, 40.f};  // pulled down
    ParticleSystem system(d, 8);
    system.setEmitterPosition(10.f, 20.f);
    system.start();
    // The next birth would come at 0.125, so stopping after this step leaves a single particle to
    // follow.
    system.advanceTime(0.0625);
    system.stop();
    run(system, 0.5, 0.0625);
    ASSERT_EQ(system.particles().size(), 1u);
    const Particle& p = system.particles()[0];
    // Explicit Euler at 1/16 s steps: x moves at a constant 100/s, y picks up speed step by step.
    EXPECT_NEAR(p.x, 10.f + 100.f * 0.5625f, 1e-3);
    // The first step and the eight in run make nine. Each adds 2.5 to the speed before the
    // position moves, so the distances add up as 1 + 2 + ... + 9 = 45 units of 0.15625, about 7.03
    // in total.
    EXPECT_NEAR(p.y, 20.f + 40.f * 0.0625f * 0.0625f * (9.f * 10.f / 2.f), 1e-3);
}

TEST(ParticleSystem, RadialEmitterCirclesInwardsAroundTheMovingEmitter) {
    ParticleDescription d = steadyGlow();
    d.emitterType = EmitterType::Radial;
    d.maxRadius = 100.f;
    d.minRadius = 0.f;
    d.rotatePerSecond = 90.f;
    ParticleSystem system(d, 9);
    system.start();
    system.advanceTime(0.25);
    system.stop();
    // Moved after both births: radial particles are placed relative to where the emitter is now
    // and not where they were born.
    system.setEmitterPosition(300.f, 400.f);
    system.advanceTime(0.25);
    ASSERT_EQ(system.particles().size(), 2u);
    const Particle& first =
        system.particles()[0];  // 0.5 s old: a quarter turn of 45 degrees, half the radius
    const float c = 50.f * std::cos(std::numbers::pi_v<float> / 4.f);
    // The particle lies on the negative side of its angle, so the offset is subtracted. With
    // radius 50 at 45 degrees it is about 35.36 on both axes.
    EXPECT_NEAR(first.x, 300.f - c, 1e-3);
    EXPECT_NEAR(first.y, 400.f - c, 1e-3);
}

TEST(ParticleSystem, SameSeedSameEffect) {
    ParticleDescription d = steadyGlow();
    d.speed = 50.f;
    d.speedVariance = 30.f;
    d.angleVariance = 180.f;
    d.lifespanVariance = 0.3f;
    ParticleSystem a(d, 42);
    ParticleSystem b(d, 42);
    ParticleSystem other(d, 43);
    // Pointers, because a list of the systems themselves would hold copies and leave the originals
    // unstepped.
    for (ParticleSystem* s : {&a, &b, &other}) {
        s->start();
        run(*s, 1.5, 1.0 / 60);
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (std::size_t i = 0; i < a.particles().size(); ++i) {
        // Compared without tolerance: an equal seed has to give the same random sequence and so
        // identical results.
        EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
        EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
    }
    EXPECT_NE(a.particles()[0].x, other.particles()[0].x);
}

TEST(ParticleSystem, MovesOnlyWhileItsJugglerRuns) {
    Juggler juggler;
    auto system = std::make_shared<ParticleSystem>(steadyGlow(), 10);
    juggler.add(system);
    system->start();
    juggler.advanceTime(0.25);
    juggler.stop();
    // A stopped juggler passes no time on. Five more seconds would have outlived both particles
    // and brought new ones.
    juggler.advanceTime(5.0);
    EXPECT_EQ(system->particles().size(), 2u);
    EXPECT_NEAR(system->particles()[0].currentTime, 0.25f, 1e-6);
}

TEST(ParticleSystem, RejectsADescriptionThatCannotEmit) {
    ParticleDescription noLife = steadyGlow();
    // The birth rate divides by the lifespan, so zero is refused in the constructor before any
    // step can use it.
    noLife.lifespan = 0.f;
    EXPECT_THROW(ParticleSystem(noLife, 1), std::invalid_argument);
    ParticleDescription negative = steadyGlow();
    negative.maxParticles = -1;
    EXPECT_THROW(ParticleSystem(negative, 1), std::invalid_argument);
}

}  // namespace
}  // namespace veltrino::engine
