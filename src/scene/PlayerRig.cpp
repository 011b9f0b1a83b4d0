/*
 * Turns tuning values into a ready player runner. The settings reader fills a plain struct; the
 * builder takes it, makes the shared runner body, hangs the camera rig and look-ahead marker on
 * it, puts the landing marker in the scene beside it, and wires the scripts. The orbit, the
 * landing marker and the player script hold plain pointers to the same objects, so each object is
 * made before the script that refers to it. The race state is held by address and has to outlive
 * the rig.
 */
#include "scene/PlayerRig.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/GameClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/services/Resources.h"
#include "platform/audio/AudioListener.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ScreenEffects.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/WorldLabel.h"
#include "runners/CameraOrbit.h"
#include "runners/LandingTarget.h"
#include "runners/PlayerScript.h"
#include "scene/RunnerBody.h"
#include "scene/Tuning.h"

namespace scene {

namespace {

using nlohmann::json;
using platform::Vector3;

}  // namespace

PlayerRigSettings ReadPlayerRigSettings(Tuning& tuning) {
    PlayerRigSettings s;
    constexpr Range metres{0.0, 1000.0};
    // Offsets may be negative, unlike `metres`: the default rig position (-5, 0, -14) would fall
    // outside a range that starts at 0.
    constexpr Range place{-1000.0, 1000.0};
    tuning.Read("player", "end", s.end);
    tuning.Read("player", "speedFactor", s.speedFactor, {1, 100});
    tuning.Read("player", "jumpForce", s.jumpForce, {0, 200});
    tuning.Read("player", "shadowScaleFactor", s.shadowScaleFactor, {0, 1});
    tuning.Read("player", "shadowOffset", s.shadowOffset, {0, 1});
    tuning.Read("player", "advancedTargetDistance", s.advancedTargetDistance, metres);
    tuning.Read("player", "landingYOffset", s.landingYOffset, {0, 10});
    tuning.Read("player", "landingSize", s.landingSize, {0.1, 20});
    tuning.Read("camera", "FOVTrack", s.FOVTrack, {10, 120});
    tuning.Read("camera", "FOVAir", s.FOVAir, {10, 120});
    tuning.Read("camera", "rigPosition", s.rigPosition, place);
    tuning.Read("camera", "rigEuler", s.rigEuler, {-360, 360});
    tuning.Read("camera", "cameraEuler", s.cameraEuler, {-360, 360});
    // A perspective view needs a near plane above 0. The near and far ranges meet at 10, so near
    // can't be read as larger than far.
    tuning.Read("camera", "nearClipPlane", s.nearClipPlane, {0.01, 10});
    tuning.Read("camera", "farClipPlane", s.farClipPlane, {10, 100000});
    return s;
}

PlayerRig BuildPlayerRig(platform::Scene& scene, const PlayerRigSettings& settings, const content::GameClips& clips,
                         track::RaceState& race) {
    PlayerRig rig;

    RunnerBodySettings bodySettings;
    bodySettings.name = "Player";
    RunnerBody body = BuildRunnerBody(scene, bodySettings);
    rig.root = body.root;
    body.label->marked = true;  // the player's own label stands out and never fades
    // The player's own runner is heard at full level wherever the camera is: a far view or a
    // high flight must not make its landing quieter.
    body.audioSource->spatial = false;

    // The camera rig rides on the runner; the camera itself sits at the rig's origin.
    rig.theCamera = scene.CreateGameObject("theCamera", rig.root);
    // Given in the runner's frame, which BuildRunnerBody rolls by -90 about Z. Local -X therefore
    // points up, and a higher camera needs a more negative X.
    rig.theCamera->transform().SetLocalPosition(settings.rigPosition);
    // The default 90 about Z undoes the runner's roll and keeps the horizon level. In the rolled
    // frame the 25 about Y tips the view down, and the camera's own -15 about X brings that back
    // to 10.
    rig.theCamera->transform().SetLocalEulerAngles(settings.rigEuler);
    platform::GameObject* camObject = scene.CreateGameObject("mainCam", rig.theCamera);
    camObject->tag = "MainCamera";
    camObject->transform().SetLocalEulerAngles(settings.cameraEuler);
    rig.mainCam = camObject->AddComponent<platform::Camera>();
    camObject->AddComponent<platform::AudioListener>();  // the world is heard from here
    rig.mainCam->fieldOfView = settings.FOVTrack;
    rig.mainCam->nearClipPlane = settings.nearClipPlane;
    rig.mainCam->farClipPlane = settings.farClipPlane;
    rig.mainCam->focus = body.character;
    rig.speedStreaks = scene.CreateGameObject("speedStreaks", camObject);
    rig.speedStreaks->AddComponent<platform::ScreenEffects>();
    rig.speedStreaks->SetActive(false);

    // The orbit and the player script are both given this same object below, so moving it affects
    // both.
    rig.advancedTarget = scene.CreateGameObject("advancedTarget", rig.root);

    // The landing marker lies in the world, not on the runner.
    rig.landingTarget = scene.CreateGameObject("LandingTarget");
    // This scale multiplies the picture's size: the default landingSize of 2 shows as 5 m across.
    rig.landingTarget->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
    // Lays the picture flat. With faceCamera off below, it stays on the road and doesn't turn up
    // toward the viewer.
    rig.landingTarget->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* picture = rig.landingTarget->AddComponent<platform::SpriteRenderer>();
    picture->sprite = platform::Resources::LoadSprite("Textures/ui/ring");
    picture->color = platform::Color(0.0f, 210 / 255.0f, 0.0f, 150 / 255.0f);
    picture->size = {settings.landingSize, settings.landingSize};
    picture->faceCamera = false;
    picture->sortingOrder = 1;
    platform::GameObject* arrows = scene.CreateGameObject("arrows", rig.landingTarget);
    // With the marker turned 90 about X, its local -Z points up, and its scale counts too: -6 puts
    // the arrows 6 * 2.5 = 15 m above the ring.
    arrows->transform().SetLocalPosition({0.0f, 0.0f, -6.0f});
    arrows->AddComponent<platform::ModelRenderer>()->model = "landingTarget";
    rig.landing = rig.landingTarget->AddComponent<runners::LandingTarget>();
    rig.landing->race = &race;
    rig.landing->yOffset = settings.landingYOffset;
    rig.landing->player = rig.root;
    rig.landing->arrows = arrows;
    rig.landing->sr = picture;
    // Switched off once its links are set; the arrows are its child and disappear with it.
    rig.landingTarget->SetActive(false);

    rig.orbit = rig.theCamera->AddComponent<runners::CameraOrbit>();
    rig.orbit->target = rig.root;
    rig.orbit->advancedTarget = rig.advancedTarget;

    rig.player = rig.root->AddComponent<runners::PlayerScript>();
    runners::PlayerScript& p = *rig.player;
    p.race = &race;
    WireRunnerBody(p, body);
    p.end = settings.end;
    p.speedFactor = settings.speedFactor;
    // The same value the camera was given above, so the script's track view matches the view the
    // rig starts with.
    p.FOVTrack = settings.FOVTrack;
    p.FOVAir = settings.FOVAir;
    p.jumpForce = settings.jumpForce;
    p.theCamera = rig.theCamera;
    p.mainCam = rig.mainCam;
    p.shadowScaleFactor = settings.shadowScaleFactor;
    p.shadowOffset = settings.shadowOffset;
    p.advancedTarget = rig.advancedTarget;
    p.landingTarget = rig.landingTarget;
    p.advancedTargetDistance = settings.advancedTargetDistance;
    p.speedStreaks = rig.speedStreaks;
    p.land = clips.Get("land");
    p.speedup = clips.Get("speedup");
    p.stepHit = clips.Get("stepHit");
    p.punch = clips.Get("punch");
    p.splash = clips.Get("splash");
    p.confetti = clips.Get("confetti");
    p.win = clips.Get("win");
    return rig;
}

}  // namespace scene
