/*
 * Checks the WAV encoder, the finished sound bank and the pad tuning. The WavFile cases encode
 * small sounds in memory and read the bytes back at fixed offsets through the little-endian
 * helpers. The SoundBankTest cases share one bank, built before the first of them runs, and only
 * read it, so their order does not matter. They measure levels, silent ends and loop continuity
 * rather than compare with stored audio, so a retuned sound still passes while it stays within the
 * limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "tools/synth/PadSounds.h"
#include "tools/synth/SoundBank.h"
#include "tools/synth/WavFile.h"

namespace veltrino::tools {
namespace {

// The top byte is widened to unsigned before its shift: a byte of 128 or more moved up by 24 would
// not fit into a signed int.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Samples start behind the 44-byte header. The index counts single samples, not frames, so the
// channels of a stereo sound alternate. The cast brings back the sign: 0xC000 reads as -16384.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
    return static_cast<std::int16_t>(read16(b, 44 + 2 * index));
}

TEST(WavFile, HeaderDescribesSixteenBitPcmAt44k) {
    struct Case {
        int channels;
        double seconds;
    };
    for (const Case& c : {Case{1, 0.5}, Case{2, 0.25}}) {
        Sound sound(c.channels, c.seconds);
        const auto bytes = encodeWav(sound);
        const std::uint32_t data = static_cast<std::uint32_t>(sound.samples.size() * 2);
        // A wrong size ends the test here, before the fixed offsets below could read past the end
        // of the buffer.
        ASSERT_EQ(bytes.size(), 44 + data);
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own 8-byte chunk head, so a 44-byte header counts as 36.
        EXPECT_EQ(read32(bytes, 4), 36 + data);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(read32(bytes, 16), 16u);
        EXPECT_EQ(read16(bytes, 20), 1);  // PCM
        EXPECT_EQ(read16(bytes, 22), c.channels);
        EXPECT_EQ(read32(bytes, 24), 44100u);
        // Bytes per second, then bytes per frame: mono gives 88200 and 2, stereo 176400 and 4.
        EXPECT_EQ(read32(bytes, 28), 44100u * 2 * c.channels);
        EXPECT_EQ(read16(bytes, 32), 2 * c.channels);
        EXPECT_EQ(read16(bytes, 34), 16);
        EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
        EXPECT_EQ(read32(bytes, 40), data);
    }
}

TEST(WavFile, SamplesRoundAndNeverWrapRound) {
    Sound sound(1, 0.0);
    // Replaces the empty buffer directly, so the input can hold values beyond full scale.
    sound.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f};
    const auto bytes = encodeWav(sound);
    // Full scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. Half scale is
    // 16383.5, which rounds away from zero to 16384 or -16384. The last two inputs, 1.7 and -3.0,
    // must stop at the limits.
    const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(sampleAt(bytes, i), expected[i]) << i;
}

TEST(WavFile, ASustainLoopGoesIntoASamplerChunkAfterTheSamples) {
    Sound sound(2, 0.5);
    sound.loopStart = 1000;
    sound.loopEnd = sound.frames();
    const auto bytes = encodeWav(sound);
    // The sampler chunk follows the last sample directly: 8 bytes of chunk head, then 60 of
    // content, made of 36 fixed bytes and one 24-byte loop record.
    const std::size_t smpl = 44 + sound.samples.size() * 2;
    ASSERT_EQ(bytes.size(), smpl + 8 + 60);
    // The RIFF size has to cover the extra chunk too, or readers would stop before the loop.
    EXPECT_EQ(read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + smpl, "smpl", 4), 0);
    EXPECT_EQ(read32(bytes, smpl + 4), 60u);
    EXPECT_EQ(read32(bytes, smpl + 8 + 28), 1u) << "one loop";
    EXPECT_EQ(read32(bytes, smpl + 8 + 36 + 4), 0u) << "forward";
    EXPECT_EQ(read32(bytes, smpl + 8 + 36 + 8), 1000u);
    // loopEnd is one past the last frame, while the chunk stores the last frame played, hence the
    // minus one. Positions count frames, so the stereo sound does not double them.
    EXPECT_EQ(read32(bytes, smpl + 8 + 36 + 12), sound.frames() - 1) << "the loop's last frame";
}

// Builds the bank once for the whole suite, because synthesis would otherwise run again for every
// test. The fixture owns it until the suite ends, so references from named() are valid throughout
// a test. A name that is not in the bank throws, which fails the test instead of letting it pass
// on nothing.
class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new std::vector<NamedSound>(buildSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const Sound& named(const std::string& name) {
        for (const NamedSound& s : *bank_) {
            if (s.name == name) return s.sound;
        }
        throw std::runtime_error("no sound " + name);
    }
    static std::vector<NamedSound>* bank_;
};
std::vector<NamedSound>* SoundBankTest::bank_ = nullptr;

TEST_F(SoundBankTest, EverySoundIsShortLoudEnoughAndNeverClips) {
    std::set<std::string> names;
    for (const NamedSound& s : *bank_) {
        // insert reports false for a name already seen, so this catches duplicates; named() would
        // find only the first of them.
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        float peak = 0.0f;
        for (float v : s.sound.samples) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.9f) << s.name;
        EXPECT_GT(peak, 0.3f) << s.name;
        EXPECT_GT(s.sound.seconds(), 0.03) << s.name;
        EXPECT_LT(s.sound.seconds(), 5.0) << s.name;
        EXPECT_TRUE(s.sound.channels == 1 || s.sound.channels == 2) << s.name;
    }
}

TEST_F(SoundBankTest, SoundsStartAndEndInSilenceExceptTheLoops) {
    for (const NamedSound& s : *bank_) {
        // The ticker is meant to repeat, so it gets its own checks after the loop.
        if (s.name == "redemptionBgTicker") continue;
        EXPECT_LT(std::abs(s.sound.samples.front()), 1e-3f) << s.name;
        // A pad's end is its sustain loop, which goes on where its start is (below).
        if (!s.sound.loops()) {
            EXPECT_LT(std::abs(s.sound.samples.back()), 1e-3f) << s.name;
        }
    }
    // The ticker loops: a whole number of eighth notes, and every tick has died away before the
    // wrap, so nothing is cut off where the end meets the start.
    const Sound& ticker = named("redemptionBgTicker");
    // 44100 / 4 is 11025 frames, a quarter of a second, which is one eighth note at 120 beats per
    // minute.
    EXPECT_EQ(ticker.frames() % (44100 / 4), 0u);
    float tail = 0.0f;
    // The last 441 samples are 10 ms of a mono sound.
    for (std::size_t i = ticker.samples.size() - 441; i < ticker.samples.size(); ++i) {
        tail = std::max(tail, std::abs(ticker.samples[i]));
    }
    EXPECT_LT(tail, 0.01f);
}

// Peak level over a stretch of one channel, in frames.
float peakOver(const Sound& sound, std::size_t from, std::size_t to) {
    // Stepping by the channel count reads channel 0 only. The range is half open, so two
    // neighbouring stretches share no frame.
    float peak = 0.0f;
    for (std::size_t f = from; f < to; ++f)
        peak = std::max(peak, std::abs(sound.samples[f * sound.channels]));
    return peak;
}

TEST_F(SoundBankTest, EveryPadSustainsALoopThatWrapsWithoutASeam) {
    for (const NamedSound& s : *bank_) {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (s.name.rfind("VeltrinoSound_", 0) != 0) continue;
        const Sound& pad = s.sound;
        // The checks below index from loopStart - 1, so a pad without a loop must end the test
        // here.
        ASSERT_TRUE(pad.loops()) << s.name;
        EXPECT_EQ(pad.loopEnd, pad.frames()) << s.name;
        EXPECT_GE(pad.loopEnd - pad.loopStart, 44100u / 4) << s.name;
        // Where the end meets the start again, the wave goes on as it went just before the start.
        for (int ch = 0; ch < pad.channels; ++ch) {
            // Frame loopEnd - 1 is followed by loopStart when the loop wraps, just as loopStart -
            // 1 is in the plain sound. If the two hold the same value, the step into loopStart is
            // the same. sustainLoop in Dsp.cpp produces this match.
            const float last = pad.samples[(pad.loopEnd - 1) * pad.channels + ch];
            const float beforeStart = pad.samples[(pad.loopStart - 1) * pad.channels + ch];
            EXPECT_NEAR(last, beforeStart, 1e-3f) << s.name;
        }
        // A steady tone, not a tail dying away: it is held for as long as the finger is.
        const std::size_t middle = (pad.loopStart + pad.loopEnd) / 2;
        const float first = peakOver(pad, pad.loopStart, middle);
        const float second = peakOver(pad, middle, pad.loopEnd);
        EXPECT_GT(second, 0.05f) << s.name;
        // With a peak of 0.5 in the first half, the second must exceed 0.3. The fixed floor above
        // also rejects a loop that is steady but almost silent.
        EXPECT_GT(second, 0.6f * first) << s.name;
    }
}

TEST_F(SoundBankTest, PadsOfOneSetShareTheirLoudness) {
    // One gain per set: the loudest pad reaches full level, none is left far quieter.
    for (const std::string set : {"8Bit", "blipSideSynth"}) {
        // Starts at full scale, so the first quieter pad replaces it.
        float quietest = 1.0f;
        for (int pad = 1; pad <= kPadCount; ++pad) {
            const Sound& sound = named("VeltrinoSound_" + set + "_beat" + std::to_string(pad));
            float peak = 0.0f;
            for (float v : sound.samples) peak = std::max(peak, std::abs(v));
            quietest = std::min(quietest, peak);
        }
        EXPECT_GT(quietest, 0.35f) << set;
    }
}

TEST_F(SoundBankTest, BuildingTwiceGivesTheSameSamples) {
    const std::vector<NamedSound> again = buildSoundBank();
    // Equal sizes must be certain before one index is used on both banks.
    ASSERT_EQ(again.size(), bank_->size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].sound.samples, (*bank_)[i].sound.samples) << again[i].name;
}

// The ratio of two neighbouring pads is turned into semitones: 2^(2/12) gives 2. A falling step
// would be negative and fail too. Pads count from 1, so the first comparison is pad 2 with pad 1.
TEST(PadSounds, PadsRiseInPentatonicSteps) {
    // Whole tones and minor thirds only: no semitone clashes between any two pads.
    for (int pad = 2; pad <= kPadCount; ++pad) {
        const double step = 12.0 * std::log2(padFrequency(pad) / padFrequency(pad - 1));
        EXPECT_TRUE(std::abs(step - 2.0) < 1e-9 || std::abs(step - 3.0) < 1e-9) << pad << ": " << step;
    }
}

}  // namespace
}  // namespace veltrino::tools
