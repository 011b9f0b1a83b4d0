#pragma once
// The templates the level builder copies along the path (obstacles, walls, trampolines,
// pickups, distance markers, water ripples), and the behaviour the track templates give to
// their own props (big trampolines, balloons, spectators, dolphins, gulls).
#include "platform/audio/AudioSynth.h"
#include "platform/core/Template.h"
#include "platform/visual/Material.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace track {
class TrackPath;
}

namespace scene {

// Physics layers of the props (the runners dispatch on them).
enum PropLayer : int {
    kLayerSmallTrampoline = 8,
    kLayerBigTrampoline = 10,
    kLayerObstacle = 11,
    kLayerPowerup = 12,
    kLayerTrackMarker = 15,
    kLayerBalloon = 17,
    kLayerWall = 18,
    kLayerWallBox = 19,  // the boxes of a wall: they meet the road and each other, never a runner
};

struct PropTemplates {
    platform::Template obstacle;
    platform::Template obstacleMoving;
    platform::Template wall;
    platform::Template wallMoving;
    platform::Template trampoline;
    platform::Template powerup;
    platform::Template trackMarker;
    platform::Template waterRipples;
};

struct PropTuning {
    float powerupRotateTime = 1.2f;
    float powerupDisappearTime = 4.0f;
};

PropTemplates MakePropTemplates(const platform::GameClips& clips, const PropTuning& tuning = {});
// Wall boxes fly under real physics but never block a runner.
void ConfigurePropCollisionLayers();

// Behaviour for props that the track templates build themselves.
// A big trampoline on the water: trigger on layer 10, springing disc, its own sound.
void MakeBigTrampoline(platform::GameObject& root, const platform::GameClips& clips);
// A finish balloon with body, tip, string and burst; its material is the shared balloon pair.
void MakeBalloon(platform::GameObject& root, const platform::MaterialPtr& mainMaterial,
                 const platform::MaterialPtr& tipMaterial);
// A spectator (hidden until the finish) wearing one of `outfits`.
void MakeSpectator(platform::GameObject& root);
// A dolphin swimming along `path`, splashing where its trigger meets the water.
void MakeDolphin(platform::GameObject& root, track::TrackPath* path, float speed);
// A gull; only the flock leader follows `path`, the others are its children.
void MakeSeagul(platform::GameObject& root, track::TrackPath* path, float speed, bool flockLeader);

}  // namespace scene
