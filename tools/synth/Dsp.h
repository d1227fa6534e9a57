#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Sound.h"

namespace veltrino::tools {

enum class Wave { Sine, Triangle, Saw, Pulse };

// Phase-accumulating oscillator; saw and pulse edges are smoothed with polyBLEP so high notes
// do not alias into a harsh whine.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double pulseWidth = 0.5, double phase = 0.0)
        : wave_(wave), width_(pulseWidth), phase_(phase) {}
    double next(double frequency);

private:
    Wave wave_;
    double width_;
    double phase_;
};

// Seeded white noise, so every build writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next();

private:
    std::uint32_t state_;
};

// Zero-delay-feedback state-variable filter; cutoff may change every sample.
class StateVariableFilter {
public:
    explicit StateVariableFilter(double resonance = 0.7) : damping_(1.0 / resonance) {}
    struct Outputs {
        double low, band, high;
    };
    Outputs process(double input, double cutoffHz);

private:
    double damping_;
    double s1_ = 0.0;
    double s2_ = 0.0;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoffHz);
    double process(double input);

private:
    double coefficient_;
    double state_ = 0.0;
};

// Short linear attack, then an exponential fall with time constant `decay`.
double pluckEnvelope(double t, double attack, double decay);

// Semitones to a frequency ratio.
double semitones(double amount);

// A 10 Hz high-pass: inaudible, but takes away the offset that pulse waves carry.
void removeDc(Sound& sound);

// A 1.5 ms fade at both ends, so a sound never starts or stops with a click.
void fadeEnds(Sound& sound);

// Makes the sound's end, from `loopStartSeconds` on, a sustain loop that wraps without a seam: the
// last `crossfadeSeconds` before the end fade into what comes just before the loop's start. The
// sound must hold a steady level over the loop and the fade before it.
void sustainLoop(Sound& sound, double loopStartSeconds, double crossfadeSeconds);

// One gain for the whole group, so the loudest sample reaches `peak` and the sounds keep their
// relative levels (pads of one set must not jump in loudness).
void scaleToPeak(const std::vector<Sound*>& sounds, double peak);

}  // namespace veltrino::tools
