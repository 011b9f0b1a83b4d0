#pragma once
// The game's two tunes, each written into a score of its clip's length (GameClips' table),
// which streams them as they play.
#include "platform/audio/Score.h"

namespace content {

using platform::synth::Score;

void MenuMusic(Score& score);
void RaceMusic(Score& score);

}  // namespace content
