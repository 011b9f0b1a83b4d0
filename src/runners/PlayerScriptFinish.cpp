// The player's place in the standings, the finish celebration, the end screen and emojis.
#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Localization.h"
#include "platform/tween/Tween.h"
#include "platform/visual/Camera.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "runners/CameraOrbit.h"
#include "runners/ComputerScript.h"
#include "runners/FinishFraming.h"
#include "runners/LeaderCrown.h"
#include "runners/PlayerScript.h"
#include "track/RaceCalls.h"
#include "track/RaceState.h"
#include "track/Track.h"

using platform::Vector3;
using platform::Tween;

namespace runners {

// ---- Standings ----

void PlayerScript::GetRunnerPosition(const std::vector<platform::GameObject*>& allRunners) {
    CountPlace(allRunners);
    AfterPlaceCount();
}

void PlayerScript::AfterPlaceCount() {
    auto setLabel = [game = Game()](const std::string& text) {
        if (game) game->ShowPlayerPlace(text);
    };

    if (inWater) {
        setLabel(platform::Localization::Get("Eliminated!"));
        // Out of the race is no longer leading it: the crown goes to whoever leads now.
        sharesLeadWithEarlier = false;
        if (crown->activeSelf()) crown->SetActive(false);
        return;
    }
    if (finishedRace) {
        setLabel(std::to_string(finishPosition));
        if (crown->activeSelf()) crown->SetActive(false);
        return;
    }
    switch (position) {
    case 1:
        race->leaders.firstPosition = distanceTravelled;
        break;
    case 2:
        race->leaders.secondPosition = distanceTravelled;
        break;
    case 3:
        race->leaders.thirdPosition = distanceTravelled;
        break;
    case 4:
        race->leaders.fourthPosition = distanceTravelled;
        break;
    default:
        break;
    }
    // What the player is shown holds while the runner is in the air: its distance stands still
    // there while the others run on, so the place would fall through the flight and jump back
    // on landing. The first count on the road shows it again.
    if (inAir) return;
    const int shownBefore = placeShown_;
    placeShown_ = position;
    setLabel(std::to_string(position));
    if (position == 1 && shownBefore == 2 && !race->emojisTease.empty()) {
        // Taking the lead from second place always teases.
        const int last = static_cast<int>(race->emojisTease.size()) - 1;
        ShowEmoji(race->emojisTease[static_cast<size_t>(platform::Random::Range(0, last))]);
    }

    const bool bubbleUp = emojiBubble->activeSelf();
    if (position == 1 && !sharesLeadWithEarlier) {
        if (crown && !crown->activeSelf() && race->cameraView != track::RaceState::camView::fps && !bubbleUp)
            crown->SetActive(true);
    } else if (crown->activeSelf()) {
        crown->SetActive(false);
    }
}

// ---- Finish ----

void PlayerScript::FinishSequence() {
    platform::Time::SetTimeScale(1.0f);
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    anim->SetBool("IsRunning", false);
    if (finishPosition <= 3) {
        anim->SetBool("IsDancing", true);
        if (track::RaceCalls* game = Game()) game->SwitchConfetti(true);
        Invoke("PlayWinSound", 1.0f);
    } else if (anim) {
        anim->Play("Upset", 0);
    }
    if (CameraOrbit* orbit = Orbit()) orbit->advancedCamera = false;
    if (FramePodium(2.0f)) return;
    // A track without a podium: the camera circles the runner.
    TweenCameraTo({0.0f, 25.0f, 90.0f}, {-4.6f, 0.0f, -12.0f}, 2.0f);
    StartRoutine("ActivateOrbitCam", ActivateOrbitCam(2.0f, 20.0f));
}

bool PlayerScript::FramePodium(float time) {
    track::RaceCalls* game = Game();
    const track::Track* trackDesc = game ? game->CurrentTrack() : nullptr;
    const platform::GameObject* board = trackDesc ? trackDesc->podiumBoard.get() : nullptr;
    if (!board || !theCamera || !mainCam) return false;
    // The board's face whole, and the runner standing before it, from the finishers' side
    // looking a little down, in the band between the end screen's title and its results.
    const platform::Transform& face = board->transform();
    const Vector3 across = face.Right() * (trackDesc->podiumBoardWidth * 0.5f);
    const Vector3 high = face.Up() * (trackDesc->podiumBoardHeight * 0.5f);
    const Vector3 centre = face.Position(), feet = transform().Position();
    const Vector3 points[] = {centre - across - high, centre + across - high, centre - across + high, centre + across + high,
                              feet, feet + Vector3::up() * kStandingHeight};
    Vector3 look = face.Forward();
    look.y = 0.0f;
    look = look.normalized();
    const float pitch = kFinishViewPitch * platform::Mathf::Deg2Rad;
    const platform::Quaternion view = platform::Quaternion::LookRotation(look * std::cos(pitch) - Vector3::up() * std::sin(pitch));
    FramingView framing;
    framing.fieldOfView = FOVTrack;
    framing.aspect = platform::Screen::height() > 0
                         ? static_cast<float>(platform::Screen::width()) / static_cast<float>(platform::Screen::height())
                         : framing.aspect;
    const Vector3 at = FramingPosition(points, view, framing);

    // The camera sits at the rig's origin, turned within it.
    platform::Transform& rig = theCamera->transform();
    const platform::Quaternion rigRotation = view * platform::Quaternion::Inverse(mainCam->transform().LocalRotation());
    Tween::Kill(rig);
    Tween::Kill(static_cast<const void*>(mainCam.get()));
    Tween::Move(rig, at, time);
    Tween::RotateQuaternion(rig, rigRotation, time);
    Tween::FieldOfView(*mainCam, FOVTrack, time);
    return true;
}

// Scheduled through its name as a string, so a rename has to change the Invoke call too.
void PlayerScript::PlayWinSound() {
    PlayOneShot(win);
}

platform::Routine PlayerScript::ShowContinueButton(float delay, bool didWin) {
    co_await platform::Wait(delay);
    if (track::RaceCalls* game = Game()) game->EndScreen(didWin);
}

// ---- Emojis ----

void PlayerScript::ShowEmoji(const platform::SpritePtr& sprite) {
    // A newer pop-up replaces the one showing; the bubble stays 2 s from the newest.
    if (emojiBubble->activeSelf()) StopRoutine(emojiCoroutine);
    // Name, crown and flag give way to the bubble; FinishEmojiDisplay brings them back.
    SetNameShown(false);
    SetActive(crown, false);
    SetFlagShown(false);
    emojiIcon->sprite = sprite;
    SetActive(emojiBubble, true);
    // The handle is kept so that the next pop-up can stop this timer. With emojis at 0 s and 1.5 s
    // the bubble closes at 3.5 s; without the stop, the first timer would close it at 2 s.
    emojiCoroutine = StartRoutine("FinishEmojiDisplay", FinishEmojiDisplay(2.0f));
}

platform::Routine PlayerScript::FinishEmojiDisplay(float /*delay*/) {
    co_await platform::Wait(2.0f);
    SetNameShown(true);
    SetActive(emojiBubble, false);
    SetFlagShown(true);
    // The crown comes back for a leading runner; the standings pass hides it again if needed.
    if (position == 1 && !sharesLeadWithEarlier) SetActive(crown, true);
}

void PlayerScript::DisplayLaughEmoji() {
    if (platform::Random::Range(0, 9) < 5 || !race || race->emojisLaugh.empty()) return;
    const int last = static_cast<int>(race->emojisLaugh.size()) - 1;
    ShowEmoji(race->emojisLaugh[static_cast<size_t>(platform::Random::Range(0, last))]);
}

}  // namespace runners
