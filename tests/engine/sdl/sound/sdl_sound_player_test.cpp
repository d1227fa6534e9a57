#include "engine/assets/AssetError.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlSoundPlayer.h"

#include <SDL.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::sdl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kRate = 44100;

// Mono 16-bit PCM: `toneSeconds` of a loud square wave, then `silenceSeconds` of silence; with
// `loopFrom`, a sampler chunk loops from that frame to the end.
void writeWav(const fs::path& file, double toneSeconds, double silenceSeconds, std::uint32_t loopFrom = 0) {
    std::vector<std::int16_t> samples;
    const auto tone = static_cast<int>(toneSeconds * kRate);
    const auto silence = static_cast<int>(silenceSeconds * kRate);
    for (int i = 0; i < tone; ++i) samples.push_back((i / 50) % 2 == 0 ? 12000 : -12000);
    samples.resize(samples.size() + static_cast<std::size_t>(silence), 0);

    std::ofstream out(file, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint32_t samplerBytes = loopFrom > 0 ? 8 + 60 : 0;
    out.write("RIFF", 4);
    put32(36 + dataBytes + samplerBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    if (loopFrom == 0) return;
    out.write("smpl", 4);
    put32(60);
    for (int field = 0; field < 7; ++field) put32(0);
    put32(1);  // one loop
    put32(0);
    put32(0);  // cue point
    put32(0);  // forward
    put32(loopFrom);
    put32(static_cast<std::uint32_t>(samples.size() - 1));
    put32(0);
    put32(0);
}

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(dir_ / "beat.wav", 0.5, 0.0);
        writeWav(dir_ / "blip.wav", 0.05, 0.3);
        writeWav(dir_ / "held.wav", 0.2, 0.0, static_cast<std::uint32_t>(0.1 * kRate));
        dir_.write("broken.wav", "RIFF but not really");
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    support::TempFolder dir_;
};

class DummyDriver : public SoundFiles {
protected:
    void SetUp() override {
        SoundFiles::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(SoundFiles, WithoutASoundDeviceFallsBackToTheDummyDriverSayingWhyInItsOneLine) {
    ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    const support::TraceCapture trace;
    {
        SdlAudioDevice device;
        EXPECT_EQ(device.driver(), "dummy");
        EXPECT_THAT(device.format().describe(), HasSubstr("audio: dummy, "));
        EXPECT_THAT(device.format().describe(), HasSubstr("no sound device: "));
        SdlSoundPlayer player;
        player.loadWav("beat", dir_ / "beat.wav");
        EXPECT_TRUE(player.play("beat", 0.0, -1)->isPlaying());
    }
    EXPECT_TRUE(trace.lines().empty()) << "the program traces the one line describe() gives";
}

// ALSA writes its complaints straight to standard error, past SDL and our trace.
TEST_F(SoundFiles, WithoutASoundCardAlsaIsNotTriedAndNothingIsWrittenToStandardError) {
    std::ifstream cards("/proc/asound/cards");
    if (std::string first; std::getline(cards, first) && first.find("no soundcards") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound card";
    ::unsetenv("SDL_AUDIODRIVER");
    const fs::path written = dir_ / "stderr.txt";
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    std::string driver;
    {
        const support::TraceCapture trace;
        const SdlAudioDevice device;
        driver = device.driver();
    }
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    ::close(file);
    EXPECT_NE(driver, "alsa");
    std::ifstream in(written);
    const std::string errors{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(errors, "");
}

TEST_F(DummyDriver, TheDeviceIsAskedFor48kHzAndA256FrameBuffer) {
    SdlAudioDevice device;
    EXPECT_EQ(device.format().frequency, SdlAudioDevice::kFrequency);
    EXPECT_EQ(device.format().bufferFrames, SdlAudioDevice::kBufferFrames);
    EXPECT_THAT(device.format().describe(), HasSubstr("dummy, 48000 Hz, 2 channels, 256-frame buffer"));
}

TEST_F(DummyDriver, ChannelsStopOneByOneOrAllAtOnce) {
    SdlAudioDevice device;
    SdlSoundPlayer player;
    player.loadWav("beat", dir_ / "beat.wav");

    auto first = player.play("beat", 0.0, -1);
    auto second = player.play("beat", 0.1, -1, 0.5);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    first->stop();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    // The freed channel goes to the next sound; the old handle must not reach it.
    auto third = player.play("beat", 0.0, -1);
    first->stop();
    EXPECT_TRUE(third->isPlaying());

    player.stopAll();
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(third->isPlaying());
}

TEST_F(DummyDriver, OverlappingSoundsNeverCutEachOtherOff) {
    SdlAudioDevice device;
    SdlSoundPlayer player(4);
    player.loadWav("beat", dir_ / "beat.wav");
    std::vector<std::shared_ptr<engine::SoundChannel>> channels;
    for (int i = 0; i < 20; ++i) channels.push_back(player.play("beat", 0.0, -1));
    for (const auto& channel : channels) EXPECT_TRUE(channel->isPlaying());
    EXPECT_GE(player.channelCount(), 20);
}

TEST_F(DummyDriver, HandlesOutliveThePlayer) {
    SdlAudioDevice device;
    std::shared_ptr<engine::SoundChannel> channel;
    {
        SdlSoundPlayer player;
        player.loadWav("beat", dir_ / "beat.wav");
        channel = player.play("beat", 0.0, -1);
    }
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(DummyDriver, MissingAndBrokenSoundsAreErrorsNamingThem) {
    SdlAudioDevice device;
    SdlSoundPlayer player;
    try {
        player.play("nosuchsound");
        FAIL() << "no error";
    } catch (const engine::AssetError& error) {
        EXPECT_EQ(error.name(), "nosuchsound");
    }
    try {
        player.loadWav("broken", dir_ / "broken.wav");
        FAIL() << "no error";
    } catch (const engine::AssetError& error) {
        EXPECT_THAT(error.what(), HasSubstr("broken.wav"));
    }
    EXPECT_FALSE(player.hasSound("broken"));
}

TEST_F(DummyDriver, WhileSoundsArriveOneNotInYetPlaysNothingAndOnceAllAreInItFailsAgain) {
    SdlAudioDevice device;
    SdlSoundPlayer player;
    player.setSoundsArriving(true);
    EXPECT_FALSE(player.play("beat")->isPlaying());
    EXPECT_FALSE(player.playHeld("beat")->isPlaying());
    EXPECT_FALSE(player.hasSound("beat"));
    player.loadWav("beat", dir_ / "beat.wav");
    EXPECT_TRUE(player.play("beat", 0.0, -1)->isPlaying());
    player.setSoundsArriving(false);
    EXPECT_THROW(player.play("nosuchsound"), engine::AssetError);
    EXPECT_THROW(player.playHeld("nosuchsound"), engine::AssetError);
}

TEST_F(DummyDriver, AnOffsetPastTheEndPlaysNothing) {
    SdlAudioDevice device;
    SdlSoundPlayer player;
    player.loadWav("blip", dir_ / "blip.wav");
    EXPECT_FALSE(player.play("blip", 10.0)->isPlaying());
    EXPECT_TRUE(player.play("blip", 0.2)->isPlaying());
}

// Three copies of one sound under a budget of two.
TEST_F(DummyDriver, DecodedSoundsStayWithinTheBudgetDroppingTheLeastRecentlyPlayedButNeverAPlayingOne) {
    SdlAudioDevice device;
    std::size_t oneSound = 0;
    {
        SdlSoundPlayer probe;
        probe.loadWav("beat", dir_ / "beat.wav");
        oneSound = probe.decodedBytes();
    }
    // 0.5 s at the mixer's rate in 16-bit stereo, give or take the resampler's edge.
    EXPECT_NEAR(static_cast<double>(oneSound), device.format().frequency * 0.5 * 4, 64.0);
    SdlSoundPlayer player(8, 2 * oneSound);
    for (const char* name : {"a", "b", "c"}) player.loadWav(name, dir_ / "beat.wav");
    EXPECT_EQ(player.decodedCount(), 2);
    EXPECT_EQ(player.decodedBytes(), 2 * oneSound);

    // "a" went at load; played, it is decoded again and "b", the least recently used, goes.
    auto a = player.play("a", 0.0, -1);
    EXPECT_TRUE(a->isPlaying());
    auto c = player.play("c", 0.0, -1);
    EXPECT_TRUE(c->isPlaying());
    // Both decoded sounds are playing: "b" is decoded over the budget rather than cutting one off.
    auto b = player.play("b", 0.1, -1);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(player.decodedCount(), 3);

    // Once a sound has ended, the next decode drops it, and only then.
    player.stopAll();
    player.loadWav("d", dir_ / "blip.wav");
    EXPECT_EQ(player.decodedCount(), 2);
    EXPECT_LE(player.decodedBytes(), 2 * oneSound);
    EXPECT_TRUE(player.play("a")->isPlaying());
}

// The disk driver writes what the mixer really played (raw S16 stereo), at the speed of a sound card.
struct Heard {
    double offset;
    double volume;
    bool audible;
};

class DiskDriver : public SoundFiles, public ::testing::WithParamInterface<Heard> {};

TEST_P(DiskDriver, WritesWhatWasPlayed) {
    const fs::path out = dir_ / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        SdlAudioDevice device;
        ASSERT_EQ(device.driver(), "disk");
        SdlSoundPlayer player;
        player.loadWav("blip", dir_ / "blip.wav");
        auto channel = player.play("blip", GetParam().offset, 0, GetParam().volume);
        // Waits for the end of a 0.35 s sound, with a generous bound so a slow machine cannot hang here.
        for (int i = 0; i < 500 && channel->isPlaying(); ++i) SDL_Delay(10);
        ASSERT_FALSE(channel->isPlaying());
    }
    bool loud = false;
    std::ifstream raw(out, std::ios::binary);
    std::int16_t sample = 0;
    while (raw.read(reinterpret_cast<char*>(&sample), 2)) loud = loud || std::abs(sample) > 1000;
    EXPECT_EQ(loud, GetParam().audible);
}

// A held sound with a sustain loop sounds on after its file has run out, until it is stopped; without
// one it plays once. The held file is 0.2 s of tone whose second half loops.
TEST_F(SoundFiles, AHeldSoundRepeatsItsSustainLoopUntilStopped) {
    struct Case {
        const char* sound;
        bool audibleLate;
    };
    for (const Case c : {Case{"held", true}, Case{"beat", false}}) {
        SCOPED_TRACE(c.sound);
        writeWav(dir_ / "beat.wav", 0.2, 0.0);
        const fs::path out = dir_ / (std::string(c.sound) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        int frequency = 0;
        {
            SdlAudioDevice device;
            ASSERT_EQ(device.driver(), "disk");
            frequency = device.format().frequency;
            SdlSoundPlayer player;
            player.loadWav(c.sound, dir_ / (std::string(c.sound) + ".wav"));
            auto channel = player.playHeld(c.sound);
            // The disk driver plays in real time, or slower on a busy machine: waits until it has
            // written 0.7 s, well past the 0.2 s in the file, with a bound so a slow one cannot hang.
            const auto written = static_cast<std::uintmax_t>(0.7 * frequency) * 4;
            std::error_code error;
            for (int i = 0; i < 1000 && fs::file_size(out, error) < written; ++i) SDL_Delay(10);
            EXPECT_EQ(channel->isPlaying(), c.audibleLate);
            channel->stop();
            EXPECT_FALSE(channel->isPlaying());
        }
        // What was written from 0.4 s to 0.6 s: the loop's tone, or silence after a single run.
        std::ifstream raw(out, std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t sample = 0;
        while (raw.read(reinterpret_cast<char*>(&sample), 2)) samples.push_back(sample);
        const auto from = static_cast<std::size_t>(0.4 * frequency) * 2;
        const auto to = static_cast<std::size_t>(0.6 * frequency) * 2;
        ASSERT_GE(samples.size(), to);
        bool loud = false;
        for (std::size_t i = from; i < to; ++i) loud = loud || std::abs(samples[i]) > 1000;
        EXPECT_EQ(loud, c.audibleLate);
    }
}

// The blip is 0.05 s of tone then silence: an offset of 0.1 s skips the tone.
INSTANTIATE_TEST_SUITE_P(OffsetAndVolume, DiskDriver,
                         ::testing::Values(Heard{0.0, 1.0, true}, Heard{0.1, 1.0, false},
                                           Heard{0.0, 0.0, false}));

}  // namespace
}  // namespace veltrino::sdl
