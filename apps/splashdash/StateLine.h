#pragma once
// The game's state as one line on stdout, for a test that can only ask a running game (a browser
// page, through its console):
// {"event":"state","startButton","settingsButton","vibrateButton","nameField" (each [x,y,w,h]
// in pixels from the top left, or null while hidden),"paused","vibrateOff","name","offset",
// "distance","frame"}: where the controls a test taps are, whether the race is paused, the
// switches and the name, and where the player's runner is across the road and along it.
namespace game {
class GameManager;
}  // namespace game

void PrintStateLine(const game::GameManager& gm);
