#pragma once

#include "engine/audio/SoundPlayer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace veltrino::sdl {

// SDL_mixer behind the engine's SoundPlayer. Needs an open SdlAudioDevice for its whole life.
// Every play takes a free mixer channel; when none is free the player adds channels instead of
// cutting a sound off, so overlapping beats always sound together. A WAV file's first sampler loop
// (its "smpl" chunk) is the sustain loop a held play repeats.
// A sound is decoded into the mixer's rate and format when it loads, and again when it is played
// after it was dropped: the decoded sounds are kept to about `keptBytes`, the least recently played
// going first, never one a channel is playing. Each is kept in a buffer of exactly its length (the
// mixer's loader leaves it in one sized for the widest step of the conversion, several times that).
class SdlSoundPlayer final : public engine::SoundPlayer {
public:
    // The busiest screen, the board, plays one set of sixteen pads and a few effects.
    static constexpr std::size_t kKeptBytes = std::size_t{8} << 20;

    explicit SdlSoundPlayer(int channels = 48, std::size_t keptBytes = kKeptBytes);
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
    // What the decoded sounds take now, and how many are decoded.
    [[nodiscard]] std::size_t decodedBytes() const { return decodedBytes_; }
    [[nodiscard]] int decodedCount() const;

    // While the sounds are still on their way (a page fetches them after its first screen), a sound not
    // loaded yet plays nothing instead of failing; once they are all in, such a name fails again.
    void setSoundsArriving(bool arriving) { arriving_ = arriving; }

private:
    // What each mixer channel plays now; the generation tells a stale channel handle from a live one.
    struct Slot {
        std::uint64_t generation = 0;
        Mix_Chunk* sound = nullptr;        // the decoded sound it plays, or last played
        Mix_Chunk* offsetChunk = nullptr;  // a view into that sound, for plays with a start offset
    };
    struct Channels {
        std::vector<Slot> slots;
    };
    class Channel;

    // A sustain loop in bytes of the decoded chunk, in the mixer's format.
    struct Loop {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };
    struct Sound {
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;  // null while dropped
        std::optional<Loop> sustain;
        std::uint64_t lastUsed = 0;
    };

    // The sound's samples, decoded again when they were dropped (null when the file no longer
    // decodes); then drops others while the decoded sounds take more than the budget.
    Mix_Chunk* decoded(Sound& sound);
    void dropOver(const Sound& keep);
    [[nodiscard]] bool isPlaying(const Mix_Chunk* chunk) const;
    void release(Sound& sound);
    int freeChannel();
    // Plays the decoded `chunk`, or `offsetChunk` (a view into it) when there is one.
    std::shared_ptr<engine::SoundChannel> start(Mix_Chunk* chunk, Mix_Chunk* offsetChunk, int loops,
                                                double volume, const Loop* sustain);

    std::map<std::string, Sound, std::less<>> sounds_;
    std::shared_ptr<Channels> channels_;
    std::uint64_t nextGeneration_ = 1;
    std::size_t keptBytes_;
    std::size_t decodedBytes_ = 0;
    std::uint64_t uses_ = 0;
    bool arriving_ = false;
};

}  // namespace veltrino::sdl
