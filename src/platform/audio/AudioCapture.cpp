/*
 * Pulls the mixer's output by game time instead of from a device and writes it as a WAV file. Open
 * writes a header for zero frames to hold the place, Advance appends samples after it, and Close
 * goes back to write the header again with the final count.
 */
#include "platform/audio/AudioCapture.h"

#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr int kChannels = 2;

void PutWavHeader(std::FILE* f, uint32_t frames) {
    // WAV fields are little-endian whatever the machine's own order, so the bytes are split out by
    // hand.
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t bytes = frames * kChannels * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. One
    // second is 44100 * 2 * 2 = 176400 data bytes, giving 176436 here.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(kChannels);
    u32(AudioCapture::sampleRate);
    u32(AudioCapture::sampleRate * kChannels * 2);
    u16(kChannels * 2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
}
}  // namespace

std::unique_ptr<AudioCapture> AudioCapture::Open(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("cannot write the audio capture " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    PutWavHeader(f, 0);
    return std::unique_ptr<AudioCapture>(new AudioCapture(f));
}

AudioCapture::AudioCapture(std::FILE* file) : MixerAudioBackend(sampleRate, kChannels), file_(file) {}

AudioCapture::~AudioCapture() { Close(); }

void AudioCapture::Advance(double seconds) {
    if (!file_) return;
    owed_ += seconds * sampleRate;
    // Only whole frames can be rendered; the rest waits in owed_. Steps of 1/64 s owe 689.0625
    // frames, so fifteen calls write 689 and the sixteenth 690.
    int frames = static_cast<int>(std::floor(owed_));
    if (frames <= 0) return;
    owed_ -= frames;
    buffer_.resize(static_cast<size_t>(frames) * kChannels);
    mixer().Render(buffer_.data(), frames);
    std::fwrite(buffer_.data(), sizeof(int16_t), buffer_.size(), file_);
    written_ += static_cast<uint32_t>(frames);
}

void AudioCapture::Close() {
    if (!file_) return;
    std::fseek(file_, 0, SEEK_SET);
    PutWavHeader(file_, written_);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace platform
