/*
 * Mixes the active slots block by block: each is resampled, given its gains and added to the
 * block, then the sum takes the pause fade and headroom and passes the limiter. Control calls
 * change slot fields under mutex_, and rendering holds the same lock for a whole block. A slot is
 * in use exactly while its clip is set. Stopping clears its voice id at once, so later calls for
 * that id cannot reach a sound that is fading.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr int kBlockFrames = 1024;
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSqrt2 = 1.41421356f;
}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels, float headroom)
    : sampleRate_(std::max(sampleRate, 1)),
      channels_(std::clamp(channels, 1, 2)),
      headroom_(headroom),
      fadeFrames_(std::max(1.0f, fadeSeconds * static_cast<float>(sampleRate_))),
      limiter_(sampleRate_, channels_),
      block_(static_cast<size_t>(kBlockFrames * channels_), 0.0f) {}

void AudioMixer::AimAt(Slot& slot, float left, float right) {
    slot.target[0] = left;
    slot.target[1] = right;
    // Each side's ramp is sized to its own distance, so both arrive after fadeFrames_ frames:
    // going from 1 to 0 at 44100 Hz takes 441 steps of 1/441.
    for (int c = 0; c < 2; ++c) slot.ramp[c] = std::abs(slot.target[c] - slot.gain[c]) / fadeFrames_;
}

// Constant power across the sides, scaled so the centre keeps the clip's own level.
void AudioMixer::Aim(Slot& slot, float volume, float pan) {
    volume = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
    if (channels_ == 1) {
        AimAt(slot, volume, volume);
        return;
    }
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Pan -1 to 1 maps to angles 0 to pi/2. At the centre cos and sin are both 0.7071, and times
    // sqrt 2 that is 1, so each side gets volume; at full right the left gets 0 and the right
    // 1.414 * volume.
    float angle = (pan + 1.0f) * kQuarterPi;
    AimAt(slot, volume * std::cos(angle) * kSqrt2, volume * std::sin(angle) * kSqrt2);
}

void AudioMixer::Play(uint64_t voice, const AudioClipPtr& clip, float volume, float pan, float pitch, bool loop) {
    if (!clip || clip->frames() <= 0) return;
    // Making samples and opening a stream can be slow, so both happen before the lock; holding it
    // would stall the render thread.
    clip->EnsureReady();
    std::unique_ptr<AudioStream> stream = clip->OpenStream();
    if (clip->streamed() && !stream) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Slot* free = nullptr;
    // The loop does not stop at the first free slot: later ones may still hold this voice's old
    // sound or a retired stream to free.
    for (Slot& s : slots_) {
        s.retired.reset();
        if (!s.clip) {
            if (!free) free = &s;
        } else if (voice != 0 && s.voice == voice) {
            s.voice = 0;  // the old sound of this voice fades out on its own
            s.stopping = true;
            AimAt(s, 0, 0);
        }
    }
    if (!free) return;
    free->clip = clip;
    free->stream = std::move(stream);
    free->streamRead = 0;
    free->passStart = 0;
    free->voice = voice;
    free->position = 0;
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5 clip frames per output frame.
    free->step = static_cast<double>(clip->sampleRate) * pitch / sampleRate_;
    free->loop = loop;
    free->stopping = false;
    // A sound starts at its level at once: its attack is in the clip.
    Aim(*free, volume, pan);
    for (int c = 0; c < 2; ++c) {
        free->gain[c] = free->target[c];
        free->ramp[c] = 0;
    }
}

void AudioMixer::Stop(uint64_t voice) {
    // Id 0 is shared by one-shots and fading sounds, so it cannot name one of them.
    if (voice == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& s : slots_)
        if (s.clip && s.voice == voice) {
            s.voice = 0;
            s.stopping = true;
            AimAt(s, 0, 0);
        }
}

void AudioMixer::SetLevel(uint64_t voice, float volume, float pan) {
    if (voice == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& s : slots_)
        if (s.clip && s.voice == voice && !s.stopping) Aim(s, volume, pan);
}

void AudioMixer::SetPitch(uint64_t voice, float pitch) {
    if (voice == 0) return;
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& s : slots_)
        if (s.clip && s.voice == voice) s.step = static_cast<double>(s.clip->sampleRate) * pitch / sampleRate_;
}

void AudioMixer::SetLoop(uint64_t voice, bool loop) {
    if (voice == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Slot& s : slots_)
        if (s.clip && s.voice == voice) s.loop = loop;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

int AudioMixer::playingVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Slot& s : slots_) n += s.clip ? 1 : 0;
    return n;
}

float AudioMixer::StreamSample(Slot& s, int64_t frame, int channel) {
    const int clipChannels = s.clip->channels;
    // Chunks of 256 frames alternate between the two halves of the 512-frame ring. Fetching frame
    // b overwrites the older half, so frame a just before it is still there: for 511 and 512, the
    // new chunk lands in places 0 to 255.
    while (frame >= s.streamRead) {
        s.stream->Read(&s.ring[static_cast<size_t>(s.streamRead % ringFrames) * clipChannels], streamChunk);
        s.streamRead += streamChunk;
    }
    return s.ring[static_cast<size_t>((frame % ringFrames) * clipChannels + channel)] * (1.0f / 32767.0f);
}

bool AudioMixer::MixSlot(Slot& s, float* out, int frames) {
    return s.stream ? MixFrames<true>(s, out, frames) : MixFrames<false>(s, out, frames);
}

// A stream is read in order: frame b of a pass that loops is the next pass's first frame.
template <bool streamed>
bool AudioMixer::MixFrames(Slot& s, float* out, int frames) {
    const AudioClip& clip = *s.clip;
    const int64_t length = clip.frames();
    const int clipChannels = clip.channels;
    auto sample = [&](int64_t frame, int c) {
        if constexpr (streamed) return StreamSample(s, frame, c);
        else return clip.Sample(frame, c);
    };
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            float d = s.target[c] - s.gain[c];
            // The last step lands exactly on the target, which the comparison with 0 below depends
            // on.
            s.gain[c] = std::abs(d) <= s.ramp[c] ? s.target[c] : s.gain[c] + (d > 0 ? s.ramp[c] : -s.ramp[c]);
        }
        if (s.stopping && s.gain[0] == 0.0f && s.gain[1] == 0.0f) return false;

        int64_t a = static_cast<int64_t>(s.position);
        float t = static_cast<float>(s.position - static_cast<double>(a));
        int64_t b;
        if constexpr (streamed) {
            // Stream frames count on across passes, so the place in the clip is offset by
            // passStart. Without a loop the last frame is blended with itself.
            b = a + 1 < length || s.loop ? s.passStart + a + 1 : s.passStart + a;
            a += s.passStart;
        } else {
            b = a + 1 < length ? a + 1 : (s.loop ? 0 : a);
        }
        float* o = out + static_cast<size_t>(f) * channels_;
        if (channels_ == 1) {
            float v = 0;
            for (int c = 0; c < clipChannels; ++c) {
                float sa = sample(a, c), sb = sample(b, c);
                v += sa + (sb - sa) * t;
            }
            o[0] += v / clipChannels * s.gain[0];
        } else {
            for (int c = 0; c < 2; ++c) {
                int sc = std::min(c, clipChannels - 1);
                float sa = sample(a, sc), sb = sample(b, sc);
                o[c] += (sa + (sb - sa) * t) * s.gain[c];
            }
        }

        s.position += s.step;
        if (s.position >= static_cast<double>(length)) {
            if (!s.loop) return false;  // the clip's own ending is its fade
            // A high pitch can cross several passes in one step: with length 3, position 2 and
            // step 8 reach 10, so passStart grows by 3 * 3 = 9 and position becomes 1.
            if constexpr (streamed) s.passStart += static_cast<int64_t>(s.position / static_cast<double>(length)) * length;
            s.position = std::fmod(s.position, static_cast<double>(length));
        }
    }
    return true;
}

void AudioMixer::MixBlock(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    const float pauseRamp = 1.0f / fadeFrames_;
    // Slots keep advancing during the fade-out and stand still only once it has reached 0, so
    // resuming continues from there.
    bool held = paused_ && pauseGain_ == 0.0f;
    if (!held) {
        for (Slot& s : slots_) {
            if (!s.clip) continue;
            if (!s.clip->ready() || !MixSlot(s, out, frames)) {
                s.clip.reset();
                // retired is empty here, since Play clears it in every slot before giving one a
                // stream; the move therefore frees no stream on the render thread.
                s.retired = std::move(s.stream);
                s.voice = 0;
            }
        }
    }
    for (int f = 0; f < frames; ++f) {
        if (paused_) pauseGain_ = std::max(0.0f, pauseGain_ - pauseRamp);
        else pauseGain_ = std::min(1.0f, pauseGain_ + pauseRamp);
        float g = pauseGain_ * headroom_;
        for (int c = 0; c < channels_; ++c) out[static_cast<size_t>(f) * channels_ + c] *= g;
    }
    // While held, silence still runs through, so what the limiter holds back fades out.
    limiter_.Process(out, frames);
}

void AudioMixer::Render(float* out, int frames) {
    while (frames > 0) {
        int n = std::min(frames, kBlockFrames);
        MixBlock(out, n);
        out += static_cast<size_t>(n) * channels_;
        frames -= n;
    }
}

void AudioMixer::Render(int16_t* out, int frames) {
    while (frames > 0) {
        // block_ has room for kBlockFrames only: 2500 frames go through as 1024, 1024 and 452,
        // with the lock released between blocks.
        int n = std::min(frames, kBlockFrames);
        MixBlock(block_.data(), n);
        for (size_t i = 0; i < static_cast<size_t>(n) * channels_; ++i)
            out[i] = static_cast<int16_t>(std::lround(block_[i] * 32767.0f));
        out += static_cast<size_t>(n) * channels_;
        frames -= n;
    }
}

}  // namespace platform
