/*
 * Plays loaded sounds on SDL_mixer channels and hands out handles to them. The slots vector runs
 * parallel to the mixer's channels, index for index, and each play stamps its slot with a new
 * generation. A handle acts only while its generation is still in the slot, so it cannot disturb a
 * later sound on the same channel. Handles hold the slots weakly and simply report an end once the
 * player is gone.
 */
#include "engine/sdl/SdlSoundPlayer.h"

#include "engine/assets/AssetError.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace veltrino::sdl {

class SdlSoundPlayer::Channel final : public engine::SoundChannel {
public:
    Channel(std::weak_ptr<Channels> channels, int index, std::uint64_t generation)
        : channels_(std::move(channels)), index_(index), generation_(generation) {}

    void stop() override {
        if (isCurrent()) Mix_HaltChannel(index_);
    }
    [[nodiscard]] bool isPlaying() const override { return isCurrent() && Mix_Playing(index_) != 0; }

private:
    // A handle with generation 7 on channel 3 goes stale once a later play writes 12 into slot 3.
    // Generations start at 1, so an unused slot's 0 matches no handle.
    [[nodiscard]] bool isCurrent() const {
        const auto channels = channels_.lock();
        return channels && channels->slots[static_cast<std::size_t>(index_)].generation == generation_;
    }

    std::weak_ptr<Channels> channels_;
    int index_;
    std::uint64_t generation_;
};

namespace {

// Sounds with no sample at all still get a channel that reports it has ended.
class EndedChannel final : public engine::SoundChannel {
public:
    void stop() override {}
    [[nodiscard]] bool isPlaying() const override { return false; }
};

// For 44100 Hz, 16-bit stereo a frame is 4 bytes and a second 176400 bytes.
int bytesPerSecond(int& frameBytes) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return frequency * frameBytes;
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(int channels) : channels_(std::make_shared<Channels>()) {
    Mix_AllocateChannels(channels);
    channels_->slots.resize(static_cast<std::size_t>(channels));
}

SdlSoundPlayer::~SdlSoundPlayer() {
    // The mixer must stop reading before the samples are freed.
    Mix_HaltChannel(-1);
    for (auto& slot : channels_->slots) {
        if (slot.offsetChunk != nullptr) Mix_FreeChunk(slot.offsetChunk);
    }
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
}

void SdlSoundPlayer::loadWav(const std::string& name, const std::filesystem::path& file) {
    // Loaded before the old sound is touched, so a failed reload keeps the old one usable.
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr)
        throw engine::AssetError(file.string(), std::string("not a readable sound: ") + Mix_GetError());
    if (auto old = chunks_.find(name); old != chunks_.end()) {
        // The old samples may be playing directly or through an offset view on some channels, so
        // all of them are halted before the memory goes.
        Mix_HaltChannel(-1);
        Mix_FreeChunk(old->second);
        old->second = chunk;
    } else {
        chunks_.emplace(name, chunk);
    }
}

bool SdlSoundPlayer::hasSound(std::string_view name) const { return chunks_.find(name) != chunks_.end(); }

int SdlSoundPlayer::channelCount() const { return static_cast<int>(channels_->slots.size()); }

int SdlSoundPlayer::freeChannel() {
    int index = Mix_GroupAvailable(-1);
    if (index >= 0) return index;
    // With 48 busy channels the count becomes 96 and channel 48 is returned, the first of the new
    // ones. Mixer and slots have to grow together.
    const int grown = channelCount() * 2;
    index = channelCount();
    Mix_AllocateChannels(grown);
    channels_->slots.resize(static_cast<std::size_t>(grown));
    return index;
}

std::shared_ptr<engine::SoundChannel> SdlSoundPlayer::play(std::string_view name, double startOffsetSeconds,
                                                           int loops, double volume) {
    const auto found = chunks_.find(name);
    if (found == chunks_.end()) throw engine::AssetError(std::string(name), "no such sound");
    Mix_Chunk* chunk = found->second;

    Mix_Chunk* offsetChunk = nullptr;
    if (startOffsetSeconds > 0.0) {
        int frameBytes = 0;
        const double rate = bytesPerSecond(frameBytes);
        // Loaded chunks are already in the device's output format, so their byte length compares
        // directly. A start at or past the end counts as a sound that has finished, not as an
        // error.
        if (startOffsetSeconds * rate >= chunk->alen) return std::make_shared<EndedChannel>();
        // Rounded down to whole frames, because starting inside one would mix up the bytes of
        // samples and channels. At 176400 bytes a second, 0.5 s skips 22050 frames, or 88200
        // bytes.
        const auto frames = static_cast<Uint32>(startOffsetSeconds * rate / frameBytes);
        const Uint32 skip = frames * static_cast<Uint32>(frameBytes);
        // Shares the loaded samples; freeing this view leaves them alone.
        offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        chunk = offsetChunk;
    }

    const int index = freeChannel();
    // Taken only after freeChannel, whose resize can move the slots.
    Slot& slot = channels_->slots[static_cast<std::size_t>(index)];
    if (slot.offsetChunk != nullptr) Mix_FreeChunk(slot.offsetChunk);  // its channel is free: it has ended
    // The slot keeps the view until the next play on this channel or the destructor; it is null
    // for plays from the start.
    slot.offsetChunk = offsetChunk;
    slot.generation = nextGeneration_++;

    // A channel keeps its volume between sounds, so it is set on each play, before the first
    // sample. A volume of 0.5 becomes 64 of 128.
    Mix_Volume(index, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(index, chunk, loops < 0 ? -1 : loops) < 0) return std::make_shared<EndedChannel>();
    return std::make_shared<Channel>(channels_, index, slot.generation);
}

void SdlSoundPlayer::stopAll() { Mix_HaltChannel(-1); }

}  // namespace veltrino::sdl
