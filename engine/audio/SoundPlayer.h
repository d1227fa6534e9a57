#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace veltrino::engine {

// One playing sound. Stopping it after it has ended, or after the player is gone, does nothing.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
};

// Plays the sounds the asset store loaded, by name.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // `loops` extra runs after the first (0: once; negative: until stopped), each starting again at
    // `startOffsetSeconds`; `volume` is clamped to 0..1. Throws AssetError for a name never loaded.
    virtual std::shared_ptr<SoundChannel> play(std::string_view name, double startOffsetSeconds = 0.0,
                                               int loops = 0, double volume = 1.0) = 0;
    // Plays the sound for as long as it is held: one made with a sustain loop (a sampler loop in its
    // file) plays through and then repeats that part until stopped; any other plays once, as play().
    virtual std::shared_ptr<SoundChannel> playHeld(std::string_view name, double volume = 1.0) = 0;
    virtual void stopAll() = 0;

    [[nodiscard]] virtual bool hasSound(std::string_view name) const = 0;
};

}  // namespace veltrino::engine
