#include "game/SaveKeys.h"

#include "game/FlightHint.h"
#include "game/GameManager.h"

namespace game {

platform::SaveSchema GameSaveSchema() {
    using Rule = platform::SaveKeyRule;
    // Tops far beyond any real play, low enough that the game's +1 never overflows an int.
    constexpr int trackTop = 1000000;
    constexpr int counterTop = 1000000000;
    return {
        {"TrackLevel", Rule::Int(1, trackTop)},
        {"RaceLevel", Rule::Int(1, 5)},
        {"TotalPlays", Rule::Int(0, counterTop)},
        {"SetFlag", Rule::Int(0, 10000)},  // the flag list itself is checked when flags are loaded
        {"PlayerName", Rule::String()},
        {"VibrateOff", Rule::Bool()},
        {"SoundOff", Rule::Bool()},
        {GameManager::cameraViewKey, Rule::Int(0, static_cast<int>(GameManager::camView::fps))},
        {FlightHint::landingsKey, Rule::Int(0, counterTop)},
    };
}

}  // namespace game
