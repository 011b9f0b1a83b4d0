#include "content/GameClips.h"

#include <cmath>
#include <string>

#include "content/ClipRecipes.h"
#include "platform/audio/AudioClipWorker.h"
#include "platform/core/Log.h"

namespace content {
namespace {

struct ClipRow {
    const char* name;
    float seconds;
    bool loops;   // loops are made seamless and get no end fades
    float peak;   // the clip is scaled to this peak
    void (*make)(Track&);
};

// The table, in the order the worker makes them: what the menu plays first.
const ClipRow kClips[] = {
    {"button", 0.06f, false, 0.55f, ButtonClick},
    {"menuMusic", 34.2857f, true, 0.6f, MenuMusic},  // 16 bars at 112 beats a minute
    {"raceCountdown", 0.32f, false, 0.7f, CountdownBeep},
    {"raceStart", 0.9f, false, 0.75f, StartHorn},
    {"crowdStart", 3.0f, false, 0.7f, CrowdStart},
    {"raceMusic", 40.0f, true, 0.6f, RaceMusic},  // 24 bars at 144 beats a minute
    {"crowdEnd", 4.0f, true, 0.5f, CrowdLoop},
    {"bounceSmall", 0.4f, false, 0.7f, BounceSmall},
    {"bounceBig", 0.8f, false, 0.8f, BounceBig},
    {"splash", 0.9f, false, 0.7f, Splash},
    {"punch", 0.28f, false, 0.8f, Punch},
    {"land", 0.22f, false, 0.7f, Land},
    {"stepHit", 0.25f, false, 0.7f, StepHit},
    {"speedup", 1.0f, false, 0.7f, SpeedUp},
    {"confetti", 0.5f, false, 0.7f, ConfettiPop},
    {"win", 1.8f, false, 0.75f, WinJingle},
    {"wallCrash", 1.0f, false, 0.85f, WallCrash},
};

platform::AudioClipPtr MakeClip(const ClipRow& row) {
    const int frames = static_cast<int>(std::lround(row.seconds * GameClips::sampleRate));
    return std::make_shared<platform::AudioClip>(row.name, GameClips::sampleRate, 1, frames,
                                                 [row, frames](std::vector<float>& samples) {
                                                     Track tr(GameClips::sampleRate, frames, row.loops);
                                                     row.make(tr);
                                                     tr.loop = row.loops;
                                                     platform::synth::Finish(tr, row.peak);
                                                     tr.data.resize(samples.size(), 0.0f);
                                                     samples = std::move(tr.data);
                                                 });
}

}  // namespace

GameClips::GameClips() {
    for (const ClipRow& row : kClips) clips_.push_back(MakeClip(row));
}

GameClips::GameClips(const GameClips& other) : clips_(other.clips_) {}

GameClips::~GameClips() = default;

GameClips& GameClips::Shared() {
    static GameClips clips;
    return clips;
}

platform::AudioClipPtr GameClips::Get(std::string_view name) const {
    for (const platform::AudioClipPtr& clip : clips_)
        if (clip->name == name) return clip;
    platform::Log::Error("no sound named " + std::string(name));
    return nullptr;
}

void GameClips::MakeAhead() {
    if (!worker_) worker_ = std::make_unique<platform::AudioClipWorker>(clips_);
}

}  // namespace content
