/*
 * Steps the session frame by frame without a window, giving an audio capture the same dt as the
 * scene, until the frame count, FrameDone or the application ends the loop, then saves.
 */
#include <utility>

#include "GameSession.h"
#include "Play.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioCapture.h"
#include "platform/core/Time.h"

namespace {
constexpr long kDefaultHeadlessFrames = 600;
}

int PlayHeadless(GameSession& session) {
    const Options& options = session.options;
    // With a capture the real mixer runs in step with the frames, into a file.
    platform::AudioCapture* capture = nullptr;
    if (!options.audioCapture.empty()) {
        auto opened = platform::AudioCapture::Open(options.audioCapture);
        if (!opened) return 1;
        // Kept as a raw pointer because ownership moves to the audio backend on the next line.
        capture = opened.get();
        platform::Audio::SetBackend(std::move(opened));
    }
    // An explicit --frames wins, even 0; with --races alone the -1 leaves the loop to run until
    // FrameDone returns true.
    long frames = options.frames >= 0 ? options.frames : (options.races > 0 ? -1 : kDefaultHeadlessFrames);
    for (long f = 0; frames < 0 || f < frames; ++f) {
        // With lengths 0.1 and 0.2, frames 0, 1 and 2 take 0.1, 0.2 and 0.1.
        float dt = options.frameDts.empty() ? platform::Time::fixedDeltaTime : options.frameDts[static_cast<size_t>(f) % options.frameDts.size()];
        session.scene.Frame(dt);
        if (capture) capture->Advance(dt);
        if (session.FrameDone(f + 1) || platform::Application::quitRequested || platform::Application::leaveRequested) break;
    }
    session.Save();
    platform::Audio::SetBackend(nullptr);  // closes the capture file
    return 0;
}
