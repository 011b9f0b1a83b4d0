// STAND-IN for the level builder (GameManagerLevel.cpp), compiled only while that file does
// not exist: it places no items at all. It measures the track and opens the menu as the real
// CreateLevel does at its end, so start-up, the menu and a bare race can run.
#include "game/GameManager.h"
#include "game/LoadingScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "track/TrackPath.h"

platform::Routine GameManager::CreateLevel() {
    co_await platform::NextFrame();
    totalDistance = pathway ? pathway->length() : 0.0f;
    if (startButton) startButton->SetActive(true);
    loadingScreen->StopLoading();
    co_await platform::Wait(1.0f);
    if (!soundOff && audioSourceLooping) {
        audioSourceLooping->clip = menuMusic;
        audioSourceLooping->SetVolume(1.0f);
        audioSourceLooping->Play();
    }
}
