#pragma once
// Every sound the game plays, by name. The clips are made in code: the effects' recipes sit
// beside the table in GameClips.cpp, the tunes in MenuMusic.cpp and RaceMusic.cpp. The effects'
// samples are made on first use, or ahead of time on a worker once the game has a sound device
// (MakeAhead), so nothing waits for them before the menu; a build without threads makes them
// in the frames the game only waits behind its loading overlay (MakeSome). The tunes are streamed from their
// scores as they play, so only the notes sounding at the moment are held, never a whole tune.
// A new sound is its recipe and one row in the table.
#include <chrono>
#include <cstdint>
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
    // A streamed tune rendered whole, as its streams must play it, with its loudest sample before
    // scaling (which the table notes); empty when `name` is not a streamed tune.
    struct WholeTune {
        std::vector<int16_t> pcm;
        float rawPeak = 0;
    };
    static WholeTune RenderWhole(std::string_view name);
    // Starts making every clip's samples on a worker, those heard first first. Once.
    void MakeAhead();
    // Where the worker has no thread (a browser): makes the next clips within `budget`, for a
    // frame with time to spare. True while clips are left to make this way.
    bool MakeSome(std::chrono::duration<double, std::milli> budget);

private:
    std::vector<platform::AudioClipPtr> clips_;
    std::unique_ptr<platform::AudioClipWorker> worker_;
};

}  // namespace content
