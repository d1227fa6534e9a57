#pragma once

#include "engine/audio/SoundPlayer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace veltrino::sdl {

// SDL_mixer behind the engine's SoundPlayer. Needs an open SdlAudioDevice for its whole life.
// Every play takes a free mixer channel; when none is free the player adds channels instead of
// cutting a sound off, so overlapping beats always sound together. A WAV file's first sampler loop
// (its "smpl" chunk) is the sustain loop a held play repeats.
class SdlSoundPlayer final : public engine::SoundPlayer {
public:
    explicit SdlSoundPlayer(int channels = 48);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    // Throws AssetError naming the file when it is not a sound the mixer can read.
    void loadWav(const std::string& name, const std::filesystem::path& file);

    std::shared_ptr<engine::SoundChannel> play(std::string_view name, double startOffsetSeconds = 0.0,
                                               int loops = 0, double volume = 1.0) override;
    std::shared_ptr<engine::SoundChannel> playHeld(std::string_view name, double volume = 1.0) override;
    void stopAll() override;
    [[nodiscard]] bool hasSound(std::string_view name) const override;

    [[nodiscard]] int channelCount() const;

private:
    // What each mixer channel plays now; the generation tells a stale channel handle from a live one.
    struct Slot {
        std::uint64_t generation = 0;
        Mix_Chunk* offsetChunk = nullptr;  // a view into a loaded chunk, for plays with a start offset
    };
    struct Channels {
        std::vector<Slot> slots;
    };
    class Channel;

    // A sustain loop in bytes of the loaded chunk, in the mixer's format.
    struct Loop {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };

    int freeChannel();
    std::shared_ptr<engine::SoundChannel> start(Mix_Chunk* chunk, Mix_Chunk* offsetChunk, int loops,
                                                double volume, const Loop* sustain);

    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<std::string, Loop, std::less<>> loops_;
    std::shared_ptr<Channels> channels_;
    std::uint64_t nextGeneration_ = 1;
};

}  // namespace veltrino::sdl
