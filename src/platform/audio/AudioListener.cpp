#include "platform/audio/AudioListener.h"

namespace platform {
float AudioListener::volume = 1.0f;
}
