#pragma once
// Every sound the game plays, by name. The clips are made in code: the effects' recipes sit
// beside the table in GameClips.cpp, the tunes in MenuMusic.cpp and RaceMusic.cpp. Their
// samples are made on first use, or ahead of time on a worker once the game has a sound device
// (MakeAhead), so nothing waits for them before the menu. A new sound is its recipe and one row
// in the table.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {
class AudioClipWorker;
}

namespace content {

class GameClips {
public:
    static constexpr int sampleRate = 44100;

    GameClips();
    // A copy shares the clips (not the worker making them).
    GameClips(const GameClips& other);
    GameClips& operator=(const GameClips&) = delete;
    ~GameClips();
    // The process's clips (every scene shares them; their samples are made once).
    static GameClips& Shared();

    // The clip with this name; nullptr (with a log line) when the table has none.
    platform::AudioClipPtr Get(std::string_view name) const;
    const std::vector<platform::AudioClipPtr>& All() const { return clips_; }
    // Starts making every clip's samples on a worker, those heard first first. Once.
    void MakeAhead();

private:
    std::vector<platform::AudioClipPtr> clips_;
    std::unique_ptr<platform::AudioClipWorker> worker_;
};

}  // namespace content
