#pragma once
// Counts end screens as they appear, so --races can stop after the last one.
namespace game {
class GameManager;
}  // namespace game

class RaceCounter {
public:
    explicit RaceCounter(const game::GameManager& gm) : gm_(gm) {}
    // True once `target` end screens have been shown (never for a target of 0).
    bool Step(int target);

private:
    // The last end screen stays up a moment, as the player would see it.
    static constexpr int kLinger = 30;
    const game::GameManager& gm_;
    int count_ = 0;
    int lingerFrames_ = 0;
    bool wasShown_ = false;
};
