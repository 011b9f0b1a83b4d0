#include "platform/app/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr int kChannels = 32;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    auto tryOpen = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!tryOpen()) {
        Log::Warning(std::string("no sound device (") + Mix_GetError() + "): using SDL's dummy audio driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dummy_ = true;
        if (!tryOpen()) {
            Log::Warning(std::string("audio could not be opened at all (") + Mix_GetError() + "): the game stays silent");
            return false;
        }
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    if (format != AUDIO_S16SYS || channels_ < 1 || channels_ > 2) {
        Log::Warning("sound device opened in an unexpected format: the game stays silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelOwner_.assign(kChannels, 0);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, float pitch) {
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    int pitchKey = static_cast<int>(std::lround(pitch * 50.0f));
    uint64_t key = clip.id() * 512u + static_cast<uint64_t>(pitchKey);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second.chunk;
    // Resample (linearly) to the device rate, times the pitch, into 16-bit frames.
    Chunk c;
    int64_t frames = clip.frames();
    if (frames <= 0 || clip.sampleRate <= 0 || clip.channels <= 0) return nullptr;
    double step = static_cast<double>(clip.sampleRate) * (pitchKey / 50.0) / frequency_;
    int64_t out = static_cast<int64_t>(std::floor((frames - 1) / step)) + 1;
    c.pcm.resize(static_cast<size_t>(out * channels_));
    for (int64_t i = 0; i < out; ++i) {
        double src = i * step;
        int64_t a = static_cast<int64_t>(src);
        int64_t b = std::min(a + 1, frames - 1);
        float f = static_cast<float>(src - a);
        for (int ch = 0; ch < channels_; ++ch) {
            int sc = std::min(ch, clip.channels - 1);
            float va = clip.samples[static_cast<size_t>(a * clip.channels + sc)];
            float vb = clip.samples[static_cast<size_t>(b * clip.channels + sc)];
            float v = std::clamp(va + (vb - va) * f, -1.0f, 1.0f);
            c.pcm[static_cast<size_t>(i * channels_ + ch)] = static_cast<int16_t>(std::lround(v * 32767.0f));
        }
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(key, std::move(c));
    return chunk;
}

int SdlAudioBackend::VolumeOf(float volume) const {
    float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool SdlAudioBackend::Owns(const Voice& v) const {
    return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] != 0 && Mix_Playing(v.channel) &&
           Mix_GetChunk(v.channel) == v.chunk;
}

void SdlAudioBackend::Play(uint64_t voice, std::string_view, const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    if (!open_ || !clip) return;
    Voice& v = voices_[voice];
    if (Owns(v) && channelOwner_[static_cast<size_t>(v.channel)] == voice) Mix_HaltChannel(v.channel);
    v.clip = clip;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    v.chunk = ChunkFor(*clip, pitch);
    v.channel = -1;
    if (!v.chunk) return;
    int ch = Mix_PlayChannel(-1, v.chunk, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this sound is dropped
    Mix_Volume(ch, VolumeOf(volume));
    channelOwner_[static_cast<size_t>(ch)] = voice;
    v.channel = ch;
}

void SdlAudioBackend::Stop(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (Owns(v) && channelOwner_[static_cast<size_t>(v.channel)] == voice) {
        Mix_HaltChannel(v.channel);
        channelOwner_[static_cast<size_t>(v.channel)] = 0;
    }
    v.channel = -1;
}

void SdlAudioBackend::SetVolume(uint64_t voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.volume = volume;
    if (Owns(v) && channelOwner_[static_cast<size_t>(v.channel)] == voice) Mix_Volume(v.channel, VolumeOf(volume));
}

void SdlAudioBackend::SetPitch(uint64_t voice, float pitch) {
    // The mixer has no live pitch: the next Play uses it.
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.pitch = pitch;
}

void SdlAudioBackend::SetLoop(uint64_t voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // A loop switched off stops within one more pass of the clip (the mixer cannot change a
    // playing loop count).
    if (v.loop && !loop && Owns(v) && channelOwner_[static_cast<size_t>(v.channel)] == voice && v.clip) {
        float remaining = v.clip->length() / std::max(v.pitch, 0.25f);
        Mix_ExpireChannel(v.channel, static_cast<int>(remaining * 1000.0f));
    }
    v.loop = loop;
}

void SdlAudioBackend::PlayOneShot(uint64_t, std::string_view, const AudioClipPtr& clip, float volume) {
    if (!open_ || !clip) return;
    Mix_Chunk* chunk = ChunkFor(*clip, 1.0f);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) return;
    Mix_Volume(ch, VolumeOf(volume));
    channelOwner_[static_cast<size_t>(ch)] = 0;
}

}  // namespace platform
