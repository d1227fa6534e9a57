/*
 * Times one 1/60 s frame of a particle effect at 50, 500 and 5000 particles, once for the
 * simulation step alone and once for drawing through the painter. Both benchmarks build the same
 * glow and run it in before the timed loop, so that set-up and the first sparse frames stay out of
 * the figures. The draw loop does not advance the emitter, so it repeats one and the same frame.
 */
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/Painter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace veltrino::engine {
namespace {

// A busy glow: the particle count is the benchmark's argument, all alive at once.
ParticleDescription busyGlow(int particles) {
    ParticleDescription d;
    d.maxParticles = particles;
    d.lifespan = 1.f;
    d.lifespanVariance = 0.3f;
    d.speed = 80.f;
    d.speedVariance = 40.f;
    d.angleVariance = 180.f;
    d.gravity = {0.f, 30.f};
    d.radialAcceleration = 10.f;
    d.tangentialAcceleration = 20.f;
    d.startSize = 40.f;
    d.finishSize = 10.f;
    d.startColor = {0.f, 0.65f, 1.f, 1.f};
    d.finishColor = {0.f, 0.2f, 0.5f, 0.f};
    d.blendFuncDestination = 1;
    return d;
}

void warmUp(ParticleSystem& system) {
    system.start();
    // 120 steps of 1/60 s make 2 s, longer than the longest life of 1 + 0.3 s, so the count has
    // settled before timing starts.
    for (int i = 0; i < 120; ++i) system.advanceTime(1.0 / 60);
}

void AdvanceOneFrame(benchmark::State& state) {
    ParticleSystem system(busyGlow(static_cast<int>(state.range(0))), 1);
    warmUp(system);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
        system.advanceTime(1.0 / 60);
        // Makes the result observable, so that the compiler cannot drop the update as dead work.
        benchmark::DoNotOptimize(system.particles().data());
    }
    state.counters["particles"] = static_cast<double>(system.particles().size());
    // Turns the rate into particles per second, from the count alive after the loop.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(system.particles().size()));
}
BENCHMARK(AdvanceOneFrame)->Arg(50)->Arg(500)->Arg(5000);

void DrawOneFrame(benchmark::State& state) {
    HeadlessRenderDevice device;
    Painter painter(device);
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
    ParticleEmitter emitter(busyGlow(static_cast<int>(state.range(0))),
                            TextureRegion{device.createTexture(32, 32, pixels.data()), 0, 0, 32, 32}, 1);
    warmUp(emitter);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
        device.beginFrame(0);
        painter.begin(Matrix{});
        emitter.render(painter);
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(emitter.particles().size()));
}
BENCHMARK(DrawOneFrame)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
}  // namespace veltrino::engine

BENCHMARK_MAIN();
