#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace veltrino::tools {

inline constexpr int kSampleRate = 44100;

// Float samples in -1..1, interleaved when stereo.
struct Sound {
    int channels = 1;
    std::vector<float> samples;
    // A sustain loop, in frames: a held play repeats [loopStart, loopEnd) until let go. None when equal.
    std::size_t loopStart = 0;
    std::size_t loopEnd = 0;

    Sound() = default;
    // Rounding to whole frames precedes the channel multiply: 1.3 s in stereo gives 57330 frames,
    // so 114660 samples.
    Sound(int channelCount, double seconds)
        : channels(channelCount),
          samples(static_cast<std::size_t>(std::lround(seconds * kSampleRate)) * channelCount, 0.0f) {}

    std::size_t frames() const { return samples.size() / channels; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    bool loops() const { return loopEnd > loopStart; }
};

}  // namespace veltrino::tools
