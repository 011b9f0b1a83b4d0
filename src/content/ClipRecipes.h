#pragma once
// How each of the game's sounds is made: one function per clip, rendering into a buffer of the
// clip's length (GameClips' table gives the lengths). Music lives in MenuMusic.cpp and
// RaceMusic.cpp.
#include "platform/audio/Synth.h"

namespace content {

using platform::synth::Track;

void CountdownBeep(Track& tr);
void StartHorn(Track& tr);
void CrowdStart(Track& tr);
void CrowdLoop(Track& tr);
void MenuMusic(Track& tr);
void RaceMusic(Track& tr);
void ButtonClick(Track& tr);
void BounceSmall(Track& tr);
void BounceBig(Track& tr);
void Splash(Track& tr);
void Punch(Track& tr);
void Land(Track& tr);
void StepHit(Track& tr);
void SpeedUp(Track& tr);
void ConfettiPop(Track& tr);
void WinJingle(Track& tr);
void WallCrash(Track& tr);

}  // namespace content
