#pragma once
// The keys the game keeps in its save file and what each may hold, so the store repairs a
// hand-edited or damaged file key by key and a counter saturates instead of overflowing.
#include "platform/services/SaveStore.h"

namespace game {

platform::SaveSchema GameSaveSchema();

}  // namespace game
