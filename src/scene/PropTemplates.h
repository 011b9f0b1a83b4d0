#pragma once
// The templates the level builder copies along the path (obstacles, walls, trampolines,
// pickups, distance markers, water ripples), and the behaviour the track templates give to
// their own props (big trampolines, balloons, spectators, dolphins, gulls).
#include "content/GameClips.h"
#include <vector>

#include "platform/core/Template.h"
#include "platform/visual/Material.h"
#include "scene/TrackTemplates.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace track {
struct RaceState;
}  // namespace track

namespace scene {

// The boxes of a wall: they meet the road and each other, never a runner (the other prop
// layers are the runners' own, in track/RunnerLayers.h).
inline constexpr int LayerWallBox = 19;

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

class Tuning;

// The props' editor values; data/tuning.json "props" overrides them.
struct PropSettings {
    float powerupRotateTime = 1.2f;     // s per turn of a pickup
    float powerupDisappearTime = 4.0f;  // s a taken pickup stays hidden
};

PropSettings ReadPropSettings(Tuning& tuning);

// The props' sounds heed the sound switch of `race` (nullptr: no race, always heard).
PropTemplates MakePropTemplates(const content::GameClips& clips, const track::RaceState* race,
                                const PropSettings& settings = {});
// The track templates with the items a designer stored in each track file (tag "Obstacle")
// placed under every copy, so the game shows them when it loads the track.
std::vector<platform::Template> WithDesignerItems(std::vector<platform::Template> tracks, const PropTemplates& props);

// Behaviour for the props the track templates build themselves (see TrackTemplates.h).
TrackDecorHooks MakeTrackDecorHooks(const content::GameClips& clips, const track::RaceState* race);
// A big trampoline on the water: trigger on layer 10, springing disc, its own sound.
void AttachBigTrampoline(platform::GameObject& root, const content::GameClips& clips, const track::RaceState* race);
// A finish balloon: pops through its root's sphere trigger (layer 17).
void AttachBalloon(platform::GameObject& root, const BalloonParts& parts);
// A spectator, hidden until the finish, in one of the body outfits.
void AttachSpectator(platform::GameObject& root);
// A dolphin swimming along its path, splashing where its trigger meets the water.
void AttachDolphin(platform::GameObject& root, const PathFollower& follower);
// A gull; only the flock leader follows the path, the others are its children.
void AttachSeagul(platform::GameObject& root, const PathFollower& follower);

}  // namespace scene
