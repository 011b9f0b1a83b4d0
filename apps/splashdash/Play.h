#pragma once
// The two ways main plays the game. Headless: fixed frames (or --frame-dt's), silent audio or
// a capture, no window, for tests, CI, benchmarks and designers' batch runs. In a window: on the
// device's screen, through the engine's app (WindowPlay.cpp; NoWindow.cpp in a build without one).
class GameSession;
struct Options;

// Whether this build has a window to play in.
bool HasWindow();
// The device's settings the game reads before its data (the language; on a phone, the packed
// data folder). Nothing headless.
void PrepareDevice();
// The device's side of the game once built: saves made lasting where that takes a step of its
// own (a browser's storage), the state line a page may ask for.
void ConnectDevice(GameSession& session);

// Each returns the process exit code.
int PlayHeadless(GameSession& session);
int PlayInWindow(GameSession& session);
