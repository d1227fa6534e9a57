/*
 * Builds sound effects in code: each function creates a Sound of fixed length and layers voices
 * into it through mixIn, giving a start, a length, a level and a pan. Voices written here as
 * mutable lambdas own their oscillators, noise and filters, so every call starts from the same
 * state and seeds. The functions do no fading or levelling of their own.
 */
#include "tools/synth/EffectSounds.h"

#include <cmath>
#include <numbers>

#include "tools/synth/Dsp.h"
#include "tools/synth/Voices.h"

namespace veltrino::tools {
namespace {

// Equal-tempered note from its MIDI number (69 = A4).
double note(int midi) { return 440.0 * semitones(midi - 69); }

}  // namespace

Sound clickSound() {
    Sound sound(1, 0.06);
    mixIn(sound, 0.0, 0.06, 0.9, 0.0, noiseTick(11, 3200.0, 0.004));
    mixIn(sound, 0.0, 0.06, 0.6, 0.0, bellVoice(1900.0, 0.007));
    return sound;
}

Sound boomSound() {
    Sound sound(1, 1.4);
    mixIn(sound, 0.0, 1.4, 1.0, 0.0, [osc = Oscillator(Wave::Sine)](double t) mutable {
        // Drops from 118 Hz towards 38 Hz; after 0.09 s it is at about 67 Hz.
        const double frequency = 38.0 + 80.0 * std::exp(-t / 0.09);
        // tanh flattens the wave's peaks, which adds harmonics, and keeps it within about 0.92
        // before the envelope.
        return std::tanh(1.6 * osc.next(frequency)) * pluckEnvelope(t, 0.002, 0.42);
    });
    mixIn(sound, 0.0, 1.4, 0.5, 0.0,
          [noise = Noise(23), lowPass = StateVariableFilter(0.8)](double t) mutable {
              // The cutoff closes from 1980 Hz towards 180 Hz, so the noise starts bright and ends
              // as a rumble.
              const double cutoff = 180.0 + 1800.0 * std::exp(-t / 0.05);
              return lowPass.process(noise.next(), cutoff).low * pluckEnvelope(t, 0.001, 0.25);
          });
    mixIn(sound, 0.0, 0.05, 0.4, 0.0, noiseTick(29, 1500.0, 0.006));
    return sound;
}

Sound successSound() {
    Sound sound(1, 1.1);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.075 * i;
        // The last note of the run rings on while the first three stay short.
        const double decay = i == 3 ? 0.35 : 0.09;
        // Each voice gets the time left in the sound: the fourth starts at 0.225 s and has 0.875
        // s.
        mixIn(sound, start, 1.1 - start, 0.4, 0.0, chipVoice(note(arpeggio[i]), 0.5, decay));
        mixIn(sound, start, 1.1 - start, 0.35, 0.0, bellVoice(note(arpeggio[i] + 12), decay));
    }
    return sound;
}

Sound itemSelectSound() {
    Sound sound(1, 0.25);
    // Two notes rising seven semitones, 88 to 95. The second starts at 0.06 s and its 0.19 s end
    // exactly with the sound.
    mixIn(sound, 0.0, 0.25, 0.5, 0.0, chipVoice(note(88), 0.5, 0.03));
    mixIn(sound, 0.06, 0.19, 0.5, 0.0, chipVoice(note(95), 0.5, 0.06));
    return sound;
}

Sound itemDeselectSound() {
    Sound sound(1, 0.25);
    // The counterpart of the select sound: the same timing, but falling seven semitones, 83 to 76.
    mixIn(sound, 0.0, 0.25, 0.5, 0.0, chipVoice(note(83), 0.5, 0.03));
    mixIn(sound, 0.06, 0.19, 0.5, 0.0, chipVoice(note(76), 0.5, 0.06));
    return sound;
}

Sound coinSound(int variant) {
    Sound sound(1, 0.6);
    // Any variant other than 0 takes the higher pair; both pairs rise five semitones.
    const int first = variant == 0 ? 83 : 88;   // B5 or E6
    const int second = variant == 0 ? 88 : 93;  // E6 or A6
    // A decay of 0.5 is long against the 0.07 s this note lasts, so it has hardly faded when the
    // second takes over.
    mixIn(sound, 0.0, 0.07, 0.5, 0.0, chipVoice(note(first), 0.5, 0.5));
    mixIn(sound, 0.07, 0.53, 0.5, 0.0, chipVoice(note(second), 0.5, 0.16));
    mixIn(sound, 0.07, 0.53, 0.25, 0.0, bellVoice(note(second + 12), 0.08));
    return sound;
}

// Variants 0 and 1 return early; any other value falls through to the last sound.
Sound failSound(int variant) {
    if (variant == 0) {
        // A saw that sags a fifth, through a closing filter: "wah".
        Sound sound(1, 0.65);
        mixIn(sound, 0.0, 0.65, 0.8, 0.0,
              [osc = Oscillator(Wave::Saw), filter = StateVariableFilter(3.0)](double t) mutable {
                  // The glide ends at 0.45 s, where min holds it seven semitones down: from about
                  // 392 Hz to about 262 Hz.
                  const double frequency = note(67) * semitones(-7.0 * std::min(1.0, t / 0.45));
                  const double cutoff = 2400.0 * std::exp(-t / 0.3) + 300.0;
                  return filter.process(osc.next(frequency), cutoff).low * pluckEnvelope(t, 0.01, 0.25);
              });
        return sound;
    }
    if (variant == 1) {
        // Two low squares beating against each other: a soft buzzer.
        Sound sound(1, 0.5);
        mixIn(sound, 0.0, 0.5, 0.45, 0.0, chipVoice(110.0, 0.5, 0.3));
        // The two pitches lie 6.5 Hz apart, so they beat about six times a second.
        mixIn(sound, 0.0, 0.5, 0.45, 0.0, chipVoice(116.5, 0.5, 0.3));
        return sound;
    }
    // Three falling steps and a long droop.
    Sound sound(1, 1.3);
    const int steps[] = {64, 63, 62};
    // The steps start 0.22 s apart but last 0.3 s, so neighbours overlap by 0.08 s. The droop
    // follows at 3 * 0.22 = 0.66 s.
    for (int i = 0; i < 3; ++i) mixIn(sound, 0.22 * i, 0.3, 0.5, 0.0, chipVoice(note(steps[i]), 0.5, 0.12));
    mixIn(sound, 0.66, 0.64, 0.5, 0.0,
          [osc = Oscillator(Wave::Triangle), square = Oscillator(Wave::Pulse, 0.5)](double t) mutable {
              // Swings 0.35 semitones either way six times a second while sinking 0.6 semitones
              // per second.
              const double wobble = semitones(0.35 * std::sin(2.0 * std::numbers::pi * 6.0 * t) - 0.6 * t);
              const double frequency = note(61) * wobble;
              return (0.7 * osc.next(frequency) + 0.3 * square.next(frequency)) *
                     pluckEnvelope(t, 0.01, 0.35);
          });
    return sound;
}

Sound countdownToneSound() {
    Sound sound(1, 0.3);
    mixIn(sound, 0.0, 0.3, 0.8, 0.0, bellVoice(880.0, 0.09));
    mixIn(sound, 0.0, 0.3, 0.25, 0.0, chipVoice(880.0, 0.5, 0.04));
    return sound;
}

Sound redemptionTickerSound() {
    // Two bars of eighth-note ticks at 120 per minute, accented on the beat, over a soft pulse.
    constexpr double kBeat = 0.5;
    Sound sound(1, 8 * kBeat);
    for (int tick = 0; tick < 16; ++tick) {
        const bool onBeat = tick % 2 == 0;
        // Ticks are 0.25 s apart; the last starts at 3.75 s and ends within the 4 s.
        const double start = tick * kBeat / 2.0;
        mixIn(sound, start, 0.08, onBeat ? 0.8 : 0.45, 0.0,
              noiseTick(100 + tick, onBeat ? 4200.0 : 5200.0, 0.006));
        // Ticks 0 and 8 open the two bars and get the higher pulse; the other beats get the lower
        // one.
        if (onBeat) mixIn(sound, start, 0.3, 0.7, 0.0, bellVoice(tick % 8 == 0 ? 82.4 : 61.7, 0.07));
    }
    return sound;
}

Sound redemptionSuccessSound() {
    Sound sound(2, 2.2);
    const int run[] = {67, 72, 76, 79, 84};
    for (int i = 0; i < 5; ++i) {
        // The pan moves from -0.6 to 0.6 in steps of 0.3, so the run crosses the stereo field.
        mixIn(sound, 0.07 * i, 0.4, 0.35, -0.6 + 0.3 * i, chipVoice(note(run[i]), 0.25, 0.1));
    }
    const int chord[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double pan = i % 2 == 0 ? -0.4 : 0.4;
        // The chord enters 0.1 s after the last run note starts, and 0.38 + 1.82 fills the sound
        // to its end.
        mixIn(sound, 0.38, 1.82, 0.3, pan, padSynthVoice(note(chord[i]), i % 2 == 0 ? -9.0 : 9.0, 0.7));
    }
    for (int i = 0; i < 6; ++i) {
        // The remainder walks through notes 96, 99 and 102 twice, on alternating sides.
        mixIn(sound, 0.38 + 0.11 * i, 0.6, 0.18, i % 2 == 0 ? 0.7 : -0.7,
              bellVoice(note(96 + (i % 3) * 3), 0.12));
    }
    return sound;
}

}  // namespace veltrino::tools
