/*
 * Forwards time reads and the scale setter to the current scene's TimeState, so a scene must exist
 * first, while the Application settings are statics shared by all scenes.
 */
#include "platform/core/Time.h"

#include "platform/core/Scene.h"

namespace platform {

int Application::targetFrameRate = -1;
bool Application::quitRequested = false;
bool Application::leaveRequested = false;

float Time::deltaTime() { return Scene::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Scene::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Scene::Current().time().timeScale; }
// A negative scale becomes 0; the new scale reaches deltaTime only when the next Frame computes
// it.
void Time::SetTimeScale(float scale) { Scene::Current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::time() { return static_cast<float>(Scene::Current().time().time); }
double Time::timeAsDouble() { return Scene::Current().time().time; }
float Time::unscaledTime() { return static_cast<float>(Scene::Current().time().unscaledTime); }
int64_t Time::frameCount() { return Scene::Current().time().frameCount; }

}  // namespace platform
