#pragma once
// The real mixer run in step with a headless game, written to a 16-bit stereo WAV file: what
// the device would have played, frame by frame, without a device. For checking the mix of a
// whole race (levels, clipping, clicks) as fast as the game runs.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MixerAudioBackend.h"

namespace platform {

class AudioCapture : public MixerAudioBackend {
public:
    static constexpr int sampleRate = 44100;

    // nullptr (with a log line) when the file cannot be written.
    static std::unique_ptr<AudioCapture> Open(const std::string& path);
    ~AudioCapture() override;

    // Mixes `seconds` more of output into the file.
    void Advance(double seconds);

private:
    explicit AudioCapture(std::FILE* file);
    void Close();

    std::FILE* file_;
    double owed_ = 0;  // output frames due but not yet written (fractions carry over)
    uint32_t written_ = 0;
    std::vector<int16_t> buffer_;
};

}  // namespace platform
