/*
 * Builds sounds from voices that are computed one sample at a time. Each voice function returns a
 * closure that owns its oscillators, noise or filters, and mixIn calls it at the sample rate and
 * adds the result into a buffer. That state moves on with every call, so a signal must be read in
 * order from t = 0, and a fresh one made for each note.
 */
#include "tools/synth/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tools/synth/Dsp.h"

namespace veltrino::tools {

// Adds to what the buffer already holds, so layers can be mixed in any order; nothing is clamped
// here, and a sum may pass 1. In mono, pan has no effect.
void mixIn(Sound& target, double start, double length, double gain, double pan, const Signal& signal) {
    const std::size_t frames = target.frames();
    if (frames == 0) return;
    const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
    const auto count = static_cast<std::size_t>(std::lround(length * kSampleRate));
    // Equal-power pan keeps a sound as loud at the side as in the middle.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * std::numbers::pi;
    const double left = target.channels == 2 ? std::cos(angle) : 1.0;
    const double right = std::sin(angle);
    for (std::size_t i = 0; i < count; ++i) {
        const double value = gain * signal(static_cast<double>(i) / kSampleRate);
        const std::size_t frame = (first + i) % frames;
        if (target.channels == 2) {
            target.samples[frame * 2] += static_cast<float>(value * left);
            target.samples[frame * 2 + 1] += static_cast<float>(value * right);
        } else {
            target.samples[frame] += static_cast<float>(value);
        }
    }
}

Signal chipVoice(double frequency, double pulseWidth, double decay, double sustain) {
    return [osc = Oscillator(Wave::Pulse, pulseWidth), smooth = OnePoleLowPass(6500.0), frequency, decay,
            sustain](double t) mutable {
        const double drop = 1.0 + 0.03 * std::exp(-t / 0.012);
        const double vibrato = semitones(0.12 * std::sin(2.0 * std::numbers::pi * 5.5 * t) *
                                         std::clamp((t - 0.18) / 0.2, 0.0, 1.0));
        const double pluck = pluckEnvelope(t, 0.004, decay);
        // The first 4 ms follow the bare pluck, since the floor would make the note start at
        // `sustain` or above. After that the pluck is squeezed into the range above the floor:
        // with sustain 0.3, a pluck of 0.5 gives 0.65.
        const double level = t < 0.004 ? pluck : sustain + (1.0 - sustain) * pluck;
        return smooth.process(osc.next(frequency * drop * vibrato)) * level;
    };
}

Signal padSynthVoice(double frequency, double detuneCents, double decay, double sustain) {
    const double detuned = frequency * semitones(detuneCents / 100.0);
    return [saw = Oscillator(Wave::Saw), sub = Oscillator(Wave::Triangle), filter = StateVariableFilter(0.9),
            detuned, frequency, decay, sustain](double t) mutable {
        // Falls from 9 times the note's frequency to twice it. At 1568 Hz, the top pad, it would
        // start at 14112 Hz, so the cap of 12000 below applies.
        const double cutoff = frequency * (2.0 + 7.0 * std::exp(-t / 0.22));
        const double raw = 0.7 * saw.next(detuned) + 0.45 * sub.next(frequency);
        // The swell itself settles at 0.55, so a held note rests at 0.55 times `sustain`.
        const double swell = std::min(1.0, t / 0.012) * (0.55 + 0.45 * std::exp(-t / 0.3));
        const double tail = sustain + (1.0 - sustain) * std::exp(-t / decay);
        return filter.process(raw, std::min(cutoff, 12000.0)).low * swell * tail;
    };
}

Signal bellVoice(double frequency, double decay) {
    return [osc = Oscillator(Wave::Sine), overtone = Oscillator(Wave::Sine), frequency,
            decay](double t) mutable {
        // The octave overtone fades within a fraction of a second, leaving a bare sine.
        const double body = osc.next(frequency) + 0.25 * overtone.next(frequency * 2.0) * std::exp(-t / 0.05);
        return body * pluckEnvelope(t, 0.003, decay);
    };
}

Signal noiseTick(unsigned seed, double centreHz, double decay) {
    return [noise = Noise(seed), filter = StateVariableFilter(2.5), centreHz, decay](double t) mutable {
        return filter.process(noise.next(), centreHz).band * std::exp(-t / decay);
    };
}

}  // namespace veltrino::tools
