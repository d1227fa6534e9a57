/*
 * Turns a Sound into the bytes of a WAV file in memory, then writes them to disk in one go. The
 * chunk sizes are worked out before any byte is written, so they must match exactly what the later
 * steps append. A looping sound gets an extra chunk after the samples.
 */
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tools/common/ToolError.h"

namespace veltrino::tools {
namespace {

// Low byte first, as RIFF requires on any host: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Nine 4-byte header fields and one loop record of six, without the 8 bytes of tag and size.
constexpr std::uint32_t kSamplerChunk = 36 + 24;

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Sound& sound) {
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const std::uint32_t samplerBytes = sound.loops() ? 8 + kSamplerChunk : 0;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes + samplerBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus samples and
    // sampler chunk.
    put32(out, 36 + dataBytes + samplerBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : sound.samples) {
        // Clamping comes first because converting an out-of-range value to int16 is undefined. 0.5
        // becomes 16384 and -1 becomes -32767.
        const double scaled = std::round(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
    }
    if (sound.loops()) {
        // A sampler chunk with one forward loop, played any number of times; its end is its last frame.
        putTag(out, "smpl");
        put32(out, kSamplerChunk);
        // Field 2 is the sample period in nanoseconds, 22675 at 44100 Hz.
        for (int field = 0; field < 7; ++field) put32(out, field == 2 ? 1000000000U / kSampleRate : 0);
        put32(out, 1);  // loops
        put32(out, 0);  // sampler data
        put32(out, 0);  // cue point id
        put32(out, 0);  // forward
        put32(out, static_cast<std::uint32_t>(sound.loopStart));
        // loopEnd is exclusive, and loops() ensures it is at least 1, so the subtraction cannot
        // wrap.
        put32(out, static_cast<std::uint32_t>(sound.loopEnd - 1));
        put32(out, 0);  // fraction
        put32(out, 0);  // play count: for ever
    }
    return out;
}

void writeWav(const std::filesystem::path& path, const Sound& sound) {
    const std::vector<std::uint8_t> bytes = encodeWav(sound);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a late failure such as a full disk is caught
    // along with a failed open or write.
    out.close();
    if (!out) throw ToolError(path.string() + ": cannot write sound");
}

}  // namespace veltrino::tools
