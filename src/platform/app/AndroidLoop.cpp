// The phone's edge, under SDL's Android activity (SplashdashActivity): the whole screen drawn
// edge to edge, the system's insets as the screen's safe area, data/ read from the app's packed
// files, and the game's leave (back on the bare menu) handed to the activity, which goes to the
// background with the game's progress saved, as a phone's apps do (an activity that finished
// instead would end the game's process on older systems).
#include <jni.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include <SDL.h>
#include <SDL_system.h>

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/app/SdlHaptics.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"

namespace platform {
namespace {

// The insets the activity last reported, in pixels (left, top, right, bottom), from its UI
// thread; the game thread reads them between frames.
std::atomic<int> insets[4];
std::atomic<bool> insetsChanged{false};

// SplashdashActivity.sendToBackground, from the game's thread.
void SendActivityToBackground() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return;
    jclass type = env->GetObjectClass(activity);
    if (jmethodID send = env->GetMethodID(type, "sendToBackground", "()V")) env->CallVoidMethod(activity, send);
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(activity);
}

}  // namespace

void PrepareDevice() {
    ReadDataThroughSdl();
    Localization::SetLanguageFrom(PreferredLanguages());
}

int RunApp(Scene& scene, const AppOptions& options, const AppHooks& hooks) {
    AppEdge edge;
    edge.windowFlags = SDL_WINDOW_FULLSCREEN;
    edge.haptics = std::make_unique<SdlHaptics>();
    AppFrame frame(scene, options, hooks);
    if (!frame.Open(std::move(edge))) return 1;
    for (;;) {
        if (Application::leaveRequested) {
            // Going to the background saves (onEnterBackground); the process stays, so the game
            // is where it was when the player comes back.
            Application::leaveRequested = false;
            SendActivityToBackground();
        }
        if (insetsChanged.exchange(false)) frame.SetInsets(insets[0], insets[1], insets[2], insets[3]);
        if (!frame.Step()) break;
        frame.WaitForNextFrame();
    }
    return frame.Close();
}

void SaveWritten() {}  // the file is in the app's own storage

// Nothing here asks for the state line.
void SetStateReporter(std::function<void()>) {}

}  // namespace platform

// SplashdashActivity.nativeSetInsets: the window's insets changed (bars, cutout), in pixels.
extern "C" JNIEXPORT void JNICALL Java_com_splashdash_game_SplashdashActivity_nativeSetInsets(JNIEnv*, jclass, jint left, jint top,
                                                                                              jint right, jint bottom) {
    platform::insets[0] = left;
    platform::insets[1] = top;
    platform::insets[2] = right;
    platform::insets[3] = bottom;
    platform::insetsChanged = true;
}
