/*
 * Opens the output device, checks the format it really got and hooks in a callback that renders
 * the game's mixer straight into the device's buffer. The callback holds a raw pointer to the
 * backend, so Open hooks it only after construction, and the destructor unhooks it before closing
 * the device. Fill runs on SDL's audio thread, apart from the code that owns the backend.
 */
#include "platform/app/SdlAudioBackend.h"

#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform {
namespace {
// 1024 frames: about 23 ms at 44.1 kHz, short enough for a tap to sound at once.
constexpr int kBufferFrames = 1024;

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) == 0) return true;
    // SDL picks its driver when the audio subsystem starts, so it has to be shut down again for a
    // second attempt to see a changed SDL_AUDIODRIVER.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void CloseDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    bool dummy = false;
    if (!OpenDevice()) {
        Log::Warning(std::string("no sound device (") + Mix_GetError() + "): using SDL's dummy audio driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dummy = true;
        if (!OpenDevice()) {
            Log::Warning(std::string("audio could not be opened at all (") + Mix_GetError() + "): the game stays silent");
            return nullptr;
        }
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Fill writes 16-bit samples in native byte order, so a stream of another format would come
    // out as noise.
    if (format != AUDIO_S16SYS || channels < 1 || channels > 2 || frequency <= 0) {
        Log::Warning("sound device opened in an unexpected format: the game stays silent");
        CloseDevice();
        return nullptr;
    }
    Mix_AllocateChannels(0);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(frequency, channels, dummy));
    Mix_HookMusic(&SdlAudioBackend::Fill, backend.get());
    return backend;
}

SdlAudioBackend::SdlAudioBackend(int sampleRate, int channels, bool dummy)
    : MixerAudioBackend(sampleRate, channels), dummy_(dummy) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HookMusic(nullptr, nullptr);  // under SDL's audio lock: no fill runs after this
    CloseDevice();
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    AudioMixer& mixer = backend->mixer();
    // The byte count spans all channels: 4096 bytes in stereo are 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(int16_t) * mixer.channels());
    mixer.Render(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace platform
