#pragma once
// The track templates, one per data/tracks/*.json file in file-name order. Copying a template
// builds the whole track: the path (tagged "Path") with its road builder, the Track description
// with every field wired, the water volume, start and finish decorations, balloons, podium
// board, crowds, big trampolines, race-ending rocks, dolphins, gulls and the scenery.
//
// Behaviour that belongs to the props (Balloon, PersonCrowd, TrampolineScript, Dolphin,
// Seagul) is attached by the hooks the scene passes in; a track built without hooks has every
// object, collider and model but no prop behaviour.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Template.h"
#include "platform/path/EndOfPathMode.h"
#include "platform/visual/Material.h"
#include "track/RunnerLayers.h"

namespace platform {
class GameObject;
}
namespace track {
class TrackPath;
}

namespace scene {

// A balloon's parts: the root carries the trigger sphere (layer 17).
struct BalloonParts {
    platform::GameObject* mainBalloon = nullptr;
    platform::GameObject* tipBalloon = nullptr;
    platform::GameObject* lineBalloon = nullptr;
    platform::GameObject* particleExplosion = nullptr;  // inactive
};

// What a dolphin or a gull follows.
struct PathFollower {
    track::TrackPath* pathway = nullptr;
    platform::EndOfPathMode end = platform::EndOfPathMode::Loop;
    float speed = 8.0f;
    bool flockLeader = false;                       // gulls: only the leader moves
    platform::GameObject* nosePosition = nullptr;   // dolphins
    platform::GameObject* waterSplash = nullptr;    // dolphins: a "splash" effect, inactive
};

struct TrackDecorHooks {
    // Root on layer 17 with its SphereCollider trigger; model children in `parts`.
    std::function<void(platform::GameObject& balloon, const BalloonParts& parts)> balloon;
    // A spectator under crowd1 or crowd2 with its ModelRenderer "spectator"; index within its crowd.
    std::function<void(platform::GameObject& spectator, int index)> spectator;
    // Root on layer 10 with its BoxCollider trigger; its model is the child "Mesh".
    std::function<void(platform::GameObject& trampoline)> bigTrampoline;
    // Root with a kinematic body and a SphereCollider trigger at the nose.
    std::function<void(platform::GameObject& dolphin, const PathFollower& follower)> dolphin;
    // Every gull of a flock; followers are children of the leader.
    std::function<void(platform::GameObject& gull, const PathFollower& follower)> gull;
};

struct TrackTemplateOptions {
    TrackDecorHooks hooks;
    // The GameManager's shared balloon materials (their texture is set per track at run time).
    platform::MaterialPtr balloonMainMaterial;
    platform::MaterialPtr balloonTipMaterial;
};

struct TrackLoadResult {
    std::vector<platform::Template> templates;  // the usable tracks, in file-name order
    std::vector<std::string> files;             // the file of each template
    std::vector<std::string> errors;            // one line per rejected file, naming it and the field
};

// Every *.json in the directory. Rejected files are logged and listed in `errors`; the caller
// decides what to do when no track is usable.
TrackLoadResult LoadTrackTemplates(const std::string& directory, const TrackTemplateOptions& options = {});

// One file; trackID is the trackLevelActual it serves. On failure, `error` names the file and field.
std::optional<platform::Template> LoadTrackTemplate(const std::string& file, int trackID,
                                                    const TrackTemplateOptions& options, std::string& error);

// The same from text already read (the name stands in for the file in messages).
std::optional<platform::Template> ParseTrackTemplate(const std::string& text, const std::string& name, int trackID,
                                                     const TrackTemplateOptions& options, std::string& error);

// The objects a track builds sit on the runners' layers (track/RunnerLayers.h).
using track::LayerWater;
using track::LayerRoad;
using track::LayerBigTrampoline;
using track::LayerFinishLine;
using track::LayerTrackMarker;
using track::LayerBalloon;
using track::LayerOut;
using track::LayerFinishSensor;

// Heights the level builder gives the decorations (the road surface is at 0).
inline constexpr float WaterLevel = -1.6f;

}  // namespace scene
