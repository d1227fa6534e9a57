#include "engine/sdl/SdlSoundPlayer.h"

#include "engine/assets/AssetError.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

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

// What a held play's effect keeps: it writes the chunk's samples in place of the mixer's copy, from
// the start through the loop's end and then round the loop, for as long as the channel plays.
struct Held {
    const Uint8* samples;
    Uint32 loopStart;
    Uint32 loopEnd;
    Uint32 cursor = 0;
};

void heldSamples(int /*channel*/, void* stream, int length, void* data) {
    auto& held = *static_cast<Held*>(data);
    auto* out = static_cast<Uint8*>(stream);
    for (auto done = 0U; done < static_cast<Uint32>(length);) {
        if (held.cursor >= held.loopEnd) held.cursor = held.loopStart;
        const Uint32 n = std::min(static_cast<Uint32>(length) - done, held.loopEnd - held.cursor);
        std::memcpy(out + done, held.samples + held.cursor, n);
        held.cursor += n;
        done += n;
    }
}

// NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the mixer hands back what playHeld gave it
void heldEnded(int /*channel*/, void* data) { delete static_cast<Held*>(data); }

std::uint32_t little32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8U | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The first sampler loop of a WAV file, in frames at the file's rate, and that rate; nothing when
// the file has none (or is not a WAV file: the mixer then says what is wrong with it).
struct SamplerLoop {
    std::uint32_t rate = 0, start = 0, end = 0;  // end: the loop's last frame
};
std::optional<SamplerLoop> readSamplerLoop(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string_view(bytes.data(), 4) != "RIFF" ||
        std::string_view(bytes.data() + 8, 4) != "WAVE")
        return std::nullopt;
    SamplerLoop loop;
    bool found = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view tag(bytes.data() + at, 4);
        const std::uint32_t size = little32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) break;
        if (tag == "fmt " && size >= 8) loop.rate = little32(bytes, body + 4);
        // 36 bytes of sampler fields, the loop count at 28, then 24 bytes a loop: start at 8, end at 12.
        if (tag == "smpl" && size >= 60 && little32(bytes, body + 28) > 0) {
            loop.start = little32(bytes, body + 36 + 8);
            loop.end = little32(bytes, body + 36 + 12);
            found = loop.end > loop.start;
        }
        at = body + size + (size & 1U);
    }
    if (!found || loop.rate == 0) return std::nullopt;
    return loop;
}

// The file's samples in the mixer's rate and format, in a buffer of exactly their length; null with
// the mixer's error when it cannot read the file.
Mix_Chunk* decodeExactly(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr || chunk->alen == 0) return chunk;
    auto* samples = static_cast<Uint8*>(SDL_malloc(chunk->alen));
    if (samples == nullptr) return chunk;  // the larger buffer still plays
    std::memcpy(samples, chunk->abuf, chunk->alen);
    SDL_free(chunk->abuf);  // the mixer's loader allocated it (Mix_FreeChunk frees ours the same way)
    chunk->abuf = samples;
    return chunk;
}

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

SdlSoundPlayer::SdlSoundPlayer(int channels, std::size_t keptBytes)
    : channels_(std::make_shared<Channels>()), keptBytes_(keptBytes) {
    Mix_AllocateChannels(channels);
    channels_->slots.resize(static_cast<std::size_t>(channels));
}

SdlSoundPlayer::~SdlSoundPlayer() {
    Mix_HaltChannel(-1);
    for (auto& slot : channels_->slots) {
        if (slot.offsetChunk != nullptr) Mix_FreeChunk(slot.offsetChunk);
    }
    for (auto& [name, sound] : sounds_) release(sound);
}

void SdlSoundPlayer::loadWav(const std::string& name, const std::filesystem::path& file) {
    Mix_Chunk* chunk = decodeExactly(file);
    if (chunk == nullptr)
        throw engine::AssetError(file.string(), std::string("not a readable sound: ") + Mix_GetError());
    auto [at, added] = sounds_.try_emplace(name);
    Sound& sound = at->second;
    if (!added) {
        Mix_HaltChannel(-1);
        release(sound);
    }
    sound.file = file;
    sound.chunk = chunk;
    decodedBytes_ += chunk->alen;
    sound.lastUsed = ++uses_;
    sound.sustain.reset();
    if (const auto loop = readSamplerLoop(file)) {
        // The mixer converted the samples to its own rate and format: the loop moves with them.
        int frameBytes = 0;
        const double scale = bytesPerSecond(frameBytes) / static_cast<double>(frameBytes) / loop->rate;
        const auto bytesAt = [&](std::uint32_t frame) {
            const auto bytes =
                static_cast<Uint32>(std::lround(frame * scale)) * static_cast<Uint32>(frameBytes);
            return std::min(bytes, chunk->alen);
        };
        const Loop sustain{bytesAt(loop->start), bytesAt(loop->end + 1)};
        if (sustain.end > sustain.start) sound.sustain = sustain;
    }
    dropOver(sound);
}

Mix_Chunk* SdlSoundPlayer::decoded(Sound& sound) {
    sound.lastUsed = ++uses_;
    if (sound.chunk != nullptr) return sound.chunk;
    // The same file decodes to the same length, so the sustain loop found at load still holds.
    sound.chunk = decodeExactly(sound.file);
    if (sound.chunk == nullptr) {
        engine::trace("sound: " + sound.file.string() + " no longer decodes: " + Mix_GetError());
        return nullptr;
    }
    decodedBytes_ += sound.chunk->alen;
    dropOver(sound);
    return sound.chunk;
}

void SdlSoundPlayer::dropOver(const Sound& keep) {
    while (decodedBytes_ > keptBytes_) {
        Sound* oldest = nullptr;
        for (auto& [name, sound] : sounds_) {
            if (&sound == &keep || sound.chunk == nullptr || isPlaying(sound.chunk)) continue;
            if (oldest == nullptr || sound.lastUsed < oldest->lastUsed) oldest = &sound;
        }
        if (oldest == nullptr) return;
        release(*oldest);
    }
}

bool SdlSoundPlayer::isPlaying(const Mix_Chunk* chunk) const {
    for (std::size_t i = 0; i < channels_->slots.size(); ++i) {
        if (channels_->slots[i].sound == chunk && Mix_Playing(static_cast<int>(i)) != 0) return true;
    }
    return false;
}

void SdlSoundPlayer::release(Sound& sound) {
    if (sound.chunk == nullptr) return;
    decodedBytes_ -= sound.chunk->alen;
    Mix_FreeChunk(sound.chunk);
    sound.chunk = nullptr;
}

bool SdlSoundPlayer::hasSound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

int SdlSoundPlayer::channelCount() const { return static_cast<int>(channels_->slots.size()); }

int SdlSoundPlayer::decodedCount() const {
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(),
                                          [](const auto& entry) { return entry.second.chunk != nullptr; }));
}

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
    const auto found = sounds_.find(name);
    if (found == sounds_.end()) {
        if (arriving_) return std::make_shared<EndedChannel>();
        throw engine::AssetError(std::string(name), "no such sound");
    }
    Mix_Chunk* chunk = decoded(found->second);
    if (chunk == nullptr) return std::make_shared<EndedChannel>();

    Mix_Chunk* offsetChunk = nullptr;
    if (startOffsetSeconds > 0.0) {
        int frameBytes = 0;
        const double rate = bytesPerSecond(frameBytes);
        if (startOffsetSeconds * rate >= chunk->alen) return std::make_shared<EndedChannel>();
        const auto frames = static_cast<Uint32>(startOffsetSeconds * rate / frameBytes);
        const Uint32 skip = frames * static_cast<Uint32>(frameBytes);
        // Shares the decoded samples; freeing this view leaves them alone.
        offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
    }

    return start(chunk, offsetChunk, loops, volume, nullptr);
}

std::shared_ptr<engine::SoundChannel> SdlSoundPlayer::playHeld(std::string_view name, double volume) {
    const auto found = sounds_.find(name);
    if (found == sounds_.end()) {
        if (arriving_) return std::make_shared<EndedChannel>();
        throw engine::AssetError(std::string(name), "no such sound");
    }
    Sound& sound = found->second;
    Mix_Chunk* chunk = decoded(sound);
    if (chunk == nullptr) return std::make_shared<EndedChannel>();
    if (!sound.sustain) return start(chunk, nullptr, 0, volume, nullptr);
    // The chunk itself runs round and round so the channel never ends; the effect puts the right
    // samples in.
    return start(chunk, nullptr, -1, volume, &*sound.sustain);
}

std::shared_ptr<engine::SoundChannel> SdlSoundPlayer::start(Mix_Chunk* chunk, Mix_Chunk* offsetChunk,
                                                            int loops, double volume, const Loop* sustain) {
    const int index = freeChannel();
    Slot& slot = channels_->slots[static_cast<std::size_t>(index)];
    if (slot.offsetChunk != nullptr) Mix_FreeChunk(slot.offsetChunk);  // its channel is free: it has ended
    slot.sound = chunk;
    slot.offsetChunk = offsetChunk;
    slot.generation = nextGeneration_++;

    Mix_Volume(index, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
    // On the idle channel before it starts, so the mixer never plays a moment of it without the effect;
    // the mixer drops it (through heldEnded) when the channel stops.
    if (sustain != nullptr) {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned by the mixer until heldEnded
        auto* held = new Held{chunk->abuf, sustain->start, sustain->end};
        if (Mix_RegisterEffect(index, heldSamples, heldEnded, held) == 0) {
            delete held;  // NOLINT(cppcoreguidelines-owning-memory): never handed over
            return std::make_shared<EndedChannel>();
        }
    }
    if (Mix_PlayChannel(index, offsetChunk != nullptr ? offsetChunk : chunk, loops < 0 ? -1 : loops) < 0) {
        Mix_UnregisterAllEffects(index);
        return std::make_shared<EndedChannel>();
    }
    return std::make_shared<Channel>(channels_, index, slot.generation);
}

void SdlSoundPlayer::stopAll() { Mix_HaltChannel(-1); }

}  // namespace veltrino::sdl
