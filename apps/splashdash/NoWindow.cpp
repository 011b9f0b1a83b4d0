// A build without the engine's app (no SDL, no GL): the game plays headless only.
#include <string>

#include "GameSession.h"
#include "Play.h"

bool HasWindow() { return false; }

void PrepareDevice() {}

void ConnectDevice(GameSession&) {}

std::string DefaultSaveDir() { return "."; }

int PlayInWindow(GameSession& session) { return PlayHeadless(session); }
