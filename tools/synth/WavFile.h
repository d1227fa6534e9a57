#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/Sound.h"

namespace veltrino::tools {

// RIFF WAVE, 16-bit PCM at 44.1 kHz, the sound's channel count. Samples are rounded and held
// within full scale, so nothing wraps round. A sustain loop goes into a sampler ("smpl") chunk.
std::vector<std::uint8_t> encodeWav(const Sound& sound);

// Throws ToolError naming the file when it cannot be written.
void writeWav(const std::filesystem::path& path, const Sound& sound);

}  // namespace veltrino::tools
