#pragma once
// The few things a runner asks of whoever runs its race (the GameManager in the game, a small
// recording race in tests): the live track, the end screen, the cheers, the confetti and the
// place the race display shows.
#include <string>

namespace track {

class Track;

class RaceCalls {
public:
    virtual Track* CurrentTrack() const = 0;  // the live track, or nullptr
    virtual void EndScreen(bool didWin) = 0;  // the player's race is over
    virtual void PlayEndCheers() = 0;         // the player nears the finish
    virtual void SwitchConfetti(bool state) = 0;
    virtual void ShowPlayerPlace(const std::string& text) = 0;  // the race display's place

protected:
    RaceCalls() = default;
    ~RaceCalls() = default;
};

}  // namespace track
