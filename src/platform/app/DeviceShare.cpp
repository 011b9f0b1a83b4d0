/*
 * Sends a link out by the one route compiled in for the target and reduces the outcome to shared,
 * copied or failed. The browser and Android routes cross into JavaScript or Java, and neither
 * waits for the player to finish with the share sheet.
 */
#include "platform/app/DeviceShare.h"

#include <SDL.h>

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __ANDROID__
#include <jni.h>
#endif

#include "platform/core/Log.h"

namespace platform {

#ifdef __EMSCRIPTEN__
// The share sheet where the browser has one (it shows over the page), else the clipboard.
// 2: shared, 1: copied, 0: neither.
// The link names this page's own address with the game's query, wherever the page is served.
EM_JS(int, PageShare, (const char* text, const char* link), {
    var t = UTF8ToString(text), u = UTF8ToString(link);
    var query = u.indexOf('?');
    if (query >= 0) u = location.origin + location.pathname + u.slice(query);
    if (navigator.share) {
        // The promise settles after this function has returned, so 2 means the sheet was asked
        // for, even if the player then dismisses it. The empty catch keeps a rejection from
        // surfacing as an unhandled error.
        navigator.share({ text: t, url: u }).catch(function () {});
        return 2;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(u).catch(function () {});
        return 1;
    }
    return 0;
});
#endif

ShareResult DeviceShare::Send(const std::string& text, const std::string& link) {
#if defined(__EMSCRIPTEN__)
    const int how = PageShare(text.c_str(), link.c_str());
    return how == 2 ? ShareResult::shared : how == 1 ? ShareResult::copied : ShareResult::failed;
#elif defined(__ANDROID__)
    // SplashdashActivity.shareLink(text, link) starts the system's share intent.
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return ShareResult::failed;
    jclass type = env->GetObjectClass(activity);
    // Looked up on the activity's own class as a static method taking two strings and returning
    // nothing; the name and signature must match the Java side exactly.
    jmethodID shareLink = env->GetStaticMethodID(type, "shareLink", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (shareLink) {
        jstring jText = env->NewStringUTF(text.c_str());
        jstring jLink = env->NewStringUTF(link.c_str());
        env->CallStaticVoidMethod(type, shareLink, jText, jLink);
        env->DeleteLocalRef(jText);
        env->DeleteLocalRef(jLink);
    }
    // A failed lookup also leaves a Java exception pending, so the outcome is read first and the
    // exception cleared after, before it can disturb later JNI calls.
    const bool failed = env->ExceptionCheck() || !shareLink;
    env->ExceptionClear();
    env->DeleteLocalRef(type);
    // SDL returns the activity as a new local reference that the caller must delete.
    env->DeleteLocalRef(activity);
    return failed ? ShareResult::failed : ShareResult::shared;
#else
    std::fprintf(stderr, "%s %s\n", text.c_str(), link.c_str());
    // SDL returns 0 on success. Only the link is copied; the text goes to stderr alone.
    if (SDL_SetClipboardText(link.c_str()) != 0) {
        Log::Warning(std::string("The link could not go to the clipboard: ") + SDL_GetError());
        return ShareResult::failed;
    }
    return ShareResult::copied;
#endif
}

}  // namespace platform
