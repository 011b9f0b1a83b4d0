#pragma once
// The game's two tunes, each rendering into a buffer of its clip's length (GameClips' table).
#include "platform/audio/Synth.h"

namespace content {

using platform::synth::Track;

void MenuMusic(Track& tr);
void RaceMusic(Track& tr);

}  // namespace content
