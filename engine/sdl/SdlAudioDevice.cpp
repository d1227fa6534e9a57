#include "engine/sdl/SdlAudioDevice.h"

#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

namespace veltrino::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (!openMixer()) {
        engine::trace(std::string("audio: no sound device (") + SDL_GetError() +
                      "), continuing without sound");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openMixer())
            throw std::runtime_error(std::string("cannot open the dummy audio driver: ") + SDL_GetError());
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name != nullptr ? name : "";
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace veltrino::sdl
