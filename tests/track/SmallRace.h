#pragma once
// A race of a test's own for runners and props: the plain race data they are handed and a
// record of the calls they make into the game, which the GameManager answers in the game.
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"

namespace tracktest {

class SmallRace : public track::RaceCalls {
public:
    SmallRace() { state.calls = this; }
    SmallRace(const SmallRace&) = delete;
    SmallRace& operator=(const SmallRace&) = delete;

    // The pause as the game takes it: the flag and a stopped clock.
    void Pause(bool paused) {
        state.isPaused = paused;
        platform::Time::SetTimeScale(paused ? 0.0f : 1.0f);
    }

    track::RaceState state;
    track::Track* liveTrack = nullptr;  // what CurrentTrack hands out

    // What the runners asked for, in order.
    std::vector<bool> endScreens;  // didWin of each end screen asked for
    int endCheers = 0;
    std::vector<bool> confetti;
    std::vector<std::string> placesShown;

    track::Track* CurrentTrack() const override { return liveTrack; }
    void EndScreen(bool didWin) override { endScreens.push_back(didWin); }
    void PlayEndCheers() override { ++endCheers; }
    void SwitchConfetti(bool state) override { confetti.push_back(state); }
    void ShowPlayerPlace(const std::string& text) override { placesShown.push_back(text); }
};

}  // namespace tracktest
