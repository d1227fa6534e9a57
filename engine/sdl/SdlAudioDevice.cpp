#include "engine/sdl/SdlAudioDevice.h"

#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

namespace veltrino::sdl {

namespace {

constexpr int kLargestBufferFrames = 4096;

// The buffer size the mixer was opened with, or 0 when the device refused every size.
int openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    for (int frames = SdlAudioDevice::kBufferFrames; frames <= kLargestBufferFrames; frames *= 2) {
        // The buffer size may not change: the driver's own rate and layout are taken as they come.
        if (Mix_OpenAudioDevice(SdlAudioDevice::kFrequency, AUDIO_S16SYS, 2, frames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0)
            return frames;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

}  // namespace

std::string AudioFormat::describe() const {
    return "audio: " + driver + ", " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
           " channels, " + std::to_string(bufferFrames) + "-frame buffer";
}

SdlAudioDevice::SdlAudioDevice() {
    format_.bufferFrames = openMixer();
    if (format_.bufferFrames == 0) {
        engine::trace(std::string("audio: no sound device (") + SDL_GetError() +
                      "), continuing without sound");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        format_.bufferFrames = openMixer();
        if (format_.bufferFrames == 0)
            throw std::runtime_error(std::string("cannot open the dummy audio driver: ") + SDL_GetError());
    }
    const char* name = SDL_GetCurrentAudioDriver();
    format_.driver = name != nullptr ? name : "";
    Uint16 sampleFormat = 0;
    Mix_QuerySpec(&format_.frequency, &sampleFormat, &format_.channels);
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace veltrino::sdl
