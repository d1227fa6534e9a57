/*
 * Supplies the building blocks of the synthesiser: sources, filters and envelopes that work sample
 * by sample, and finishing steps that change a whole Sound in place. Oscillators, noise and
 * filters carry state between calls, so each voice or channel needs its own object, called once
 * per sample in order. Among the finishing steps, sustainLoop must come after fadeEnds, whose fade
 * to zero would break the loop's wrap.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace veltrino::tools {
namespace {

// Correction around a jump at phase 0, for phase t and step dt. It falls to -1 right after the
// jump, rises to 1 right before it, and is 0 beyond one step on either side. With dt of 0 neither
// branch runs, so nothing is divided by zero.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Also brings negative phases into range: -0.3 becomes 0.7.
double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

double Oscillator::next(double frequency) {
    // Capped at half a cycle per sample, where the two correction zones meet but do not overlap.
    const double dt = std::min(frequency / kSampleRate, 0.5);
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::abs(phase_ - 0.5);
            break;
        case Wave::Saw:
            value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Wave::Pulse:
            value =
                (phase_ < width_ ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(wrap(phase_ - width_), dt);
            break;
    }
    // Advancing after the value is taken makes the first sample use the starting phase. A changing
    // frequency alters only the step, so the wave does not jump.
    phase_ = wrap(phase_ + dt);
    return value;
}

// These shifts never turn a nonzero state into zero, and the constructor replaces a zero seed. The
// largest state, 4294967295, maps to 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

StateVariableFilter::Outputs StateVariableFilter::process(double input, double cutoffHz) {
    // tan grows without bound towards half the sample rate, so the cutoff is held below it.
    const double g =
        std::tan(std::numbers::pi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
    // Solves for the high output first, from the stored states alone, so the feedback needs no
    // one-sample delay. Band and low must be computed before their own state is overwritten.
    const double high = (input - (damping_ + g) * s1_ - s2_) / (1.0 + damping_ * g + g * g);
    const double band = g * high + s1_;
    s1_ = g * high + band;
    const double low = g * band + s2_;
    s2_ = g * band + low;
    return {low, band, high};
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz)
    : coefficient_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate)) {}

double OnePoleLowPass::process(double input) {
    state_ += coefficient_ * (input - state_);
    return state_;
}

double pluckEnvelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    // An attack of 0 skips this line at t = 0, so the envelope starts at 1 without a division by
    // zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double semitones(double amount) { return std::pow(2.0, amount / 12.0); }

void removeDc(Sound& sound) {
    const double r = std::exp(-2.0 * std::numbers::pi * 10.0 / kSampleRate);
    for (int ch = 0; ch < sound.channels; ++ch) {
        double previousIn = 0.0, previousOut = 0.0;
        for (std::size_t i = ch; i < sound.samples.size(); i += sound.channels) {
            const double in = sound.samples[i];
            // A constant input cancels itself and its remainder shrinks by r per sample. Each
            // channel keeps its own history, and the input is saved before the buffer is
            // overwritten.
            previousOut = in - previousIn + r * previousOut;
            previousIn = in;
            sound.samples[i] = static_cast<float>(previousOut);
        }
    }
}

void fadeEnds(Sound& sound) {
    const std::size_t frames = sound.frames();
    // Half the length at most, so the two fades cannot overlap. At 44100 Hz the fade is 66 frames.
    const std::size_t fade = std::min<std::size_t>(frames / 2, kSampleRate * 3 / 2000);
    for (std::size_t f = 0; f < fade; ++f) {
        const auto shape = static_cast<float>(static_cast<double>(f) / fade);
        for (int ch = 0; ch < sound.channels; ++ch) {
            sound.samples[f * sound.channels + ch] *= shape;
            sound.samples[(frames - 1 - f) * sound.channels + ch] *= shape;
        }
    }
}

void sustainLoop(Sound& sound, double loopStartSeconds, double crossfadeSeconds) {
    const std::size_t end = sound.frames();
    const auto start = static_cast<std::size_t>(std::lround(loopStartSeconds * kSampleRate));
    const auto fade = static_cast<std::size_t>(std::lround(crossfadeSeconds * kSampleRate));
    // The fade needs that many frames before the loop's start to copy from, and as many inside the
    // loop to write to.
    if (start < fade || start + fade > end)
        throw std::invalid_argument("a sustain loop needs room for its fade");
    const std::vector<float> before(
        sound.samples.begin() + static_cast<std::ptrdiff_t>((start - fade) * sound.channels),
        sound.samples.begin() + static_cast<std::ptrdiff_t>(start * sound.channels));
    for (std::size_t f = 0; f < fade; ++f) {
        // Reaches exactly 1 on the last frame: a fade of 4 uses 0.25, 0.5, 0.75, 1. That frame
        // then equals the one before the start, so the wrap continues the wave.
        const double in = static_cast<double>(f + 1) / static_cast<double>(fade);
        for (int ch = 0; ch < sound.channels; ++ch) {
            float& sample = sound.samples[(end - fade + f) * sound.channels + ch];
            sample = static_cast<float>(sample * (1.0 - in) + before[f * sound.channels + ch] * in);
        }
    }
    sound.loopStart = start;
    sound.loopEnd = end;
}

void scaleToPeak(const std::vector<Sound*>& sounds, double peak) {
    double loudest = 0.0;
    for (const Sound* sound : sounds) {
        for (float s : sound->samples) loudest = std::max(loudest, static_cast<double>(std::abs(s)));
    }
    // Silence has no gain that could reach the peak, and dividing by it must be avoided.
    if (loudest == 0.0) return;
    // Peaks of 0.5 and 0.25 with a target of 0.9 give a gain of 1.8, hence 0.9 and 0.45.
    const auto gain = static_cast<float>(peak / loudest);
    for (Sound* sound : sounds) {
        for (float& s : sound->samples) s *= gain;
    }
}

}  // namespace veltrino::tools
