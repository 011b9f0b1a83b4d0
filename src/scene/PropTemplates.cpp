/*
 * Assembles the game's props in code, each as an object tree with colliders, models, sounds and
 * scripts. The Build functions make a fresh tree per call, and MakePropTemplates wraps them in
 * closures that can run much later. WithDesignerItems wraps the track templates in turn, so that
 * building a track also copies props from those templates under it. The Attach functions instead
 * add behaviour to roots that already exist, and MakeTrackDecorHooks offers them as callbacks.
 * Closures copy the clips and settings but keep only the pointer to the race, so a race that is
 * given must outlive them.
 */
#include "scene/Tuning.h"
#include "scene/PropTemplates.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Resources.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/TextRenderer.h"
#include "props/Balloon.h"
#include "track/RunnerLayers.h"
#include "props/Dolphin.h"
#include "props/MovingObstacle.h"
#include "props/PersonCrowd.h"
#include "props/PowerupScript.h"
#include "props/Seagul.h"
#include "props/TrampolineScript.h"
#include "props/WallExploder.h"
#include "platform/core/Log.h"
#include "track/Track.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

using namespace platform;

namespace scene {
namespace {


// The layer is copied from the parent at this moment. Set the parent's layer before calling this,
// since a later change doesn't reach the child; without a parent the layer is 0.
GameObject* Child(Scene& s, GameObject* parent, const char* name, Vector3 localPosition = {}) {
    GameObject* o = s.CreateGameObject(name, parent);
    o->transform().SetLocalPosition(localPosition);
    o->layer = parent ? parent->layer : 0;
    return o;
}

ModelRenderer* Model(GameObject* o, const char* kind, Color tint = Color::white(), int variant = 0) {
    auto* m = o->AddComponent<ModelRenderer>();
    m->model = kind;
    m->tint = tint;
    m->variant = variant;
    return m;
}

// A trigger reports overlaps but doesn't block. Size and centre are in the object's own space, so
// its scale applies to them.
BoxCollider* TriggerBox(GameObject* o, Vector3 size, Vector3 center) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetCenter(center);
    c->SetIsTrigger(true);
    return c;
}

// Raised 2 cm so the plate doesn't flicker against the ground it lies on. It is itself a model, so
// its own shadow casting is turned off.
GameObject* Shadow(Scene& s, GameObject* parent, Vector3 size) {
    GameObject* shadow = Child(s, parent, "shadow", {0, 0.02f, 0});
    shadow->transform().SetLocalScale(size);
    Model(shadow, "shadow", Color(0, 0, 0, 0.35f))->castShadows = false;
    return shadow;
}

// `body` is the root for a still obstacle and a child for a moving one. Trigger, model and shadow
// go on `body`, so they slide together while the root keeps the place it was given.
GameObject* BuildObstacle(Scene& s, bool moving) {
    GameObject* root = s.CreateGameObject(moving ? "ObstacleMoving" : "Obstacle");
    root->layer = track::LayerObstacle;
    GameObject* body = root;
    if (moving) {
        // The sliding part moves across the road in the placed object's own frame.
        body = Child(s, root, "movingPart");
        root->AddComponent<props::MovingObstacle>()->movingPart = body;
    }
    // Centred at 0.5 with a height of 1.6, the trigger spans -0.3 to 1.3 and so reaches a little
    // below the ground.
    TriggerBox(body, {1.6f, 1.6f, 1.2f}, {0, 0.5f, 0});
    Model(body, moving ? "movingObstacle" : "obstacle", moving ? Color::Hex(0xff7b2e) : Color::Hex(0xff4f6d));
    Shadow(s, body, {1.8f, 1, 1.4f});
    return root;
}

// Nine boxes in three rows of three; slot i of the wall's rest pose is box i.
GameObject* BuildWall(Scene& s, const content::GameClips& clips, const track::RaceState* race, bool moving) {
    GameObject* top = s.CreateGameObject(moving ? "WallMoving" : "Wall");
    top->layer = track::LayerWall;
    GameObject* wall = Child(s, top, "wall");
    auto* exploder = wall->AddComponent<props::WallExploder>();
    exploder->race = race;
    exploder->movingWall = moving;
    // One trigger covers the whole stack: the boxes span -2.4 to 2.4 across and 0.02 to 2.98 in
    // height, just inside 4.9 by 3.0.
    exploder->bc = TriggerBox(wall, {4.9f, 3.0f, 1.0f}, {0, 1.5f, 0});
    auto* audio = wall->AddComponent<AudioSource>();
    audio->clip = clips.Get("wallCrash");
    audio->spatial = true;
    exploder->shadow = Shadow(s, wall, {5.2f, 1, 1.4f});
    const Color colours[] = {Color::Hex(0xffc93c), Color::Hex(0xff8a3c), Color::Hex(0x3cc8ff)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Columns stand at -1.62, 0 and 1.62, rows at 0.5, 1.5 and 2.5, so the lowest row
            // rests just above the ground.
            GameObject* box = Child(s, wall, "box", {(col - 1) * 1.62f, 0.5f + row * 1.0f, 0});
            // Replaces the wall layer that Child copied from the parent, so that loose boxes don't
            // meet the runners.
            box->layer = LayerWallBox;
            auto* body = box->AddComponent<Rigidbody>();
            body->SetMass(2.0f);
            body->SetUseGravity(false);
            // Held in place and out of the physics world while the wall stands (a standing wall
            // costs the physics step nothing, even while it slides); the hit lets the boxes go.
            body->SetIsKinematic(true);
            auto* c = box->AddComponent<BoxCollider>();
            // Slightly smaller than the grid step, leaving gaps of 0.06 across and 0.04 in height.
            // Overlapping boxes would push each other apart once their colliders are switched on.
            c->SetSize({1.56f, 0.96f, 0.9f});
            c->SetEnabled(false);
            // Colours run in diagonals: row 1, column 2 gives 3 % 3 = 0, the first colour again.
            // Its variant is 1 * 3 + 2 = 5, which is also its index in `boxes`.
            Model(box, "wallBox", colours[(row + col) % 3], row * 3 + col);
            exploder->boxes.push_back(box);
        }
    }
    return top;
}

// The disc is a child of its own, so the script can move it without moving the trigger. The sound
// source gets no clip here; the script holds the small and the big bounce.
GameObject* BuildTrampoline(Scene& s, const content::GameClips& clips, const track::RaceState* race) {
    GameObject* root = s.CreateGameObject("Trampoline");
    root->layer = track::LayerSmallTrampoline;
    TriggerBox(root, {2.6f, 1.0f, 2.6f}, {0, 0.4f, 0});
    Model(root, "smallTrampoline", Color::Hex(0x2e86ff));
    auto* script = root->AddComponent<props::TrampolineScript>();
    script->race = race;
    GameObject* disc = Child(s, root, "bounceCircle");
    Model(disc, "trampolineDisc", Color::Hex(0xffe14d));
    script->bounceCircle = disc;
    script->bounceSmall = clips.Get("bounceSmall");
    script->bounceBig = clips.Get("bounceBig");
    root->AddComponent<AudioSource>()->spatial = true;
    GameObject* splash = Child(s, root, "splash", {0, 0.3f, 0});
    auto* ps = splash->AddComponent<ParticleSystem>();
    ps->effect = "trampolineSplash";
    ps->burst = 20;
    return root;
}

// The script gets the trigger, the bolt, its mesh and the glow separately, so a taken pickup can
// be hidden part by part while the root and its script live on to bring it back.
GameObject* BuildPowerup(Scene& s, const PropSettings& settings) {
    GameObject* root = s.CreateGameObject("Powerup");
    root->layer = track::LayerPowerup;
    auto* trigger = root->AddComponent<SphereCollider>();
    trigger->SetRadius(1.2f);
    trigger->SetIsTrigger(true);
    auto* script = root->AddComponent<props::PowerupScript>();
    script->rotateTime = settings.powerupRotateTime;
    script->disappearTime = settings.powerupDisappearTime;
    script->sCollider = trigger;
    GameObject* bolt = Child(s, root, "bolt");
    script->bolt = bolt;
    script->mesh = Model(bolt, "powerup", Color::Hex(0xffd400));
    GameObject* glow = Child(s, root, "ps");
    auto* ps = glow->AddComponent<ParticleSystem>();
    ps->effect = "pickupGlow";
    ps->loop = true;
    ps->playOnAwake = true;
    ps->startColor = Color::Hex(0xfff27a);
    // Despite its name, the script's `ps` is the glow's object, not the ParticleSystem on it.
    script->ps = glow;
    return root;
}

// Expects to be placed with Euler X 90. The trigger is then 10 m across the road, 3 m along it and
// 4 m high, half of that below the surface.
GameObject* BuildTrackMarker(Scene& s) {
    GameObject* root = s.CreateGameObject("TrackMarker");
    root->layer = track::LayerTrackMarker;
    root->AddComponent<track::TrackMarker>();
    // The marker lies flat on the road (Euler X 90), so its local Y runs along the road.
    TriggerBox(root, {10.0f, 3.0f, 4.0f}, {0, 0, 0});
    // In the flat marker local -Z points up, so this lifts the text 2 cm off the road.
    GameObject* label = Child(s, root, "text", {0, 0, -0.02f});
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "100m";
    text->characterSize = 1.6f;
    text->color = Color(1, 1, 1, 0.85f);
    return root;
}

GameObject* BuildWaterRipples(Scene& s) {
    GameObject* root = s.CreateGameObject("WaterRipples");
    root->tag = "Ripple";
    auto* ps = root->AddComponent<ParticleSystem>();
    ps->effect = "ripples";
    ps->loop = true;
    ps->playOnAwake = true;
    ps->rate = 3.0f;
    return root;
}

}  // namespace

// Takes the list by value and returns it with each build function wrapped. Pass a list through
// only once: a second pass wraps the wrapper and places the items twice.
std::vector<Template> WithDesignerItems(std::vector<Template> tracks, const PropTemplates& props) {
    for (Template& t : tracks) {
        // The old build function is copied into the closure before the assignment replaces it, so
        // the wrapper calls the original and not itself. `props` is copied too and needn't outlive
        // this call.
        t.build = [build = t.build, props](Scene& s) {
            GameObject* root = build(s);
            auto* description = root ? root->GetComponent<track::Track>() : nullptr;
            // A failed build or a template without a Track is passed on unchanged.
            if (!description) return root;
            for (const track::DesignerItem& item : description->designerItems) {
                // Points into the closure's own copy of `props`, which lives as long as the
                // closure. Names must match exactly.
                const Template* kind = item.templateName == "obstacle"         ? &props.obstacle
                                       : item.templateName == "obstacleMoving" ? &props.obstacleMoving
                                       : item.templateName == "wall"           ? &props.wall
                                       : item.templateName == "wallMoving"     ? &props.wallMoving
                                       : item.templateName == "trampoline"     ? &props.trampoline
                                       : item.templateName == "powerup"        ? &props.powerup
                                                                               : nullptr;
                if (!kind) {
                    Log::Warning("track item of unknown kind \"" + item.templateName + "\" left out");
                    continue;
                }
                GameObject* copy = s.Instantiate(*kind, root);
                copy->tag = "Obstacle";
                Transform& tr = copy->transform();
                // A stored position is local to the track; otherwise the item is placed along the
                // path. With neither a position nor a path, the copy stays where Instantiate put
                // it and only its scale is set.
                if (item.hasPosition) {
                    tr.SetLocalPosition(item.position);
                    tr.SetLocalEulerAngles(item.eulerAngles);
                } else if (description->trackPathway) {
                    // Placed like the level builder's items: at a distance, height and offset.
                    const track::TrackPath& path = *description->trackPathway;
                    // Loop wraps distances past the end: on a 200 m path, 230 lands at 30.
                    tr.SetRotation(path.RotationAtDistance(item.distance, EndOfPathMode::Loop));
                    tr.SetPosition(path.PointAtDistance(item.distance, EndOfPathMode::Loop));
                    Vector3 p = tr.Position();
                    // `height` replaces the path's own Y. The offset then follows the item's up
                    // axis, so the path rotation must already be set and its roll still in place:
                    // with a roll of -90 and no yaw, up is +X, and an offset of 2 moves the item 2
                    // m sideways.
                    tr.SetPosition(Vector3{p.x, item.height, p.z} + tr.Up().normalized() * item.offset);
                    Vector3 e = tr.EulerAngles();
                    // Only now is the path's roll dropped so that the prop stands upright; the
                    // designer's own angles are added on top.
                    tr.SetEulerAngles(Vector3{e.x, e.y, 0.0f} + item.eulerAngles);
                }
                tr.SetLocalScale(item.scale);
            }
            return root;
        };
    }
    return tracks;
}

PropSettings ReadPropSettings(Tuning& tuning) {
    PropSettings s;
    // The lower limit keeps a turn from taking no time at all, while the hidden time below may be
    // 0.
    tuning.Read("props", "powerupRotateTime", s.powerupRotateTime, {0.05, 60});
    tuning.Read("props", "powerupDisappearTime", s.powerupDisappearTime, {0, 60});
    return s;
}

// Nothing is built here; a tree is made when a template's function runs. Each closure holds just
// what its builder needs, and the obstacles, marker and ripples need nothing.
PropTemplates MakePropTemplates(const content::GameClips& clips, const track::RaceState* race, const PropSettings& settings) {
    PropTemplates t;
    t.obstacle = {"obstaclePrefab", [](Scene& s) { return BuildObstacle(s, false); }};
    t.obstacleMoving = {"obstacleMovingPrefab", [](Scene& s) { return BuildObstacle(s, true); }};
    t.wall = {"wallPrefab", [clips, race](Scene& s) { return BuildWall(s, clips, race, false); }};
    t.wallMoving = {"wallMovingPrefab", [clips, race](Scene& s) { return BuildWall(s, clips, race, true); }};
    t.trampoline = {"trampolinePrefab", [clips, race](Scene& s) { return BuildTrampoline(s, clips, race); }};
    t.powerup = {"powerupPrefab", [settings](Scene& s) { return BuildPowerup(s, settings); }};
    t.trackMarker = {"trackMarkersPrefab", [](Scene& s) { return BuildTrackMarker(s); }};
    t.waterRipples = {"waterRipplesPrefab", [](Scene& s) { return BuildWaterRipples(s); }};
    // Turns the emitter's local +Z to point straight up.
    t.waterRipples.rotation = Quaternion::Euler(-90, 0, 0);
    return t;
}

// Keeps a box collider or sound source the root already has, with its settings unchanged, and adds
// one only where it is absent. The layer is set first because the disc copies it.
void AttachBigTrampoline(GameObject& root, const content::GameClips& clips, const track::RaceState* race) {
    Scene& s = root.scene();
    root.layer = track::LayerBigTrampoline;
    if (!root.GetComponent<BoxCollider>()) TriggerBox(&root, {7.0f, 2.0f, 7.0f}, {0, 0.5f, 0});
    auto* script = root.AddComponent<props::TrampolineScript>();
    script->race = race;
    // The script is the same one the small trampoline uses, with the same two clips; this flag
    // tells the two sizes apart.
    script->isBigTrampoline = true;
    GameObject* disc = Child(s, &root, "bounceCircle", {0, 0.05f, 0});
    disc->transform().SetLocalScale({2.6f, 1, 2.6f});
    Model(disc, "trampolineDisc", Color::Hex(0xff5ab4));
    script->bounceCircle = disc;
    script->bounceSmall = clips.Get("bounceSmall");
    script->bounceBig = clips.Get("bounceBig");
    if (!root.GetComponent<AudioSource>()) root.AddComponent<AudioSource>()->spatial = true;
}

// Expects `parts.particleExplosion` to be set, and the root to carry its sphere collider already,
// since none is added here.
void AttachBalloon(GameObject& root, const BalloonParts& parts) {
    root.layer = track::LayerBalloon;
    auto* balloon = root.AddComponent<props::Balloon>();
    balloon->sc = root.GetComponent<SphereCollider>();
    balloon->mainBalloon = parts.mainBalloon;
    balloon->tipBalloon = parts.tipBalloon;
    balloon->lineBalloon = parts.lineBalloon;
    balloon->particleExplosion = parts.particleExplosion;
    if (auto* ps = parts.particleExplosion->GetComponent<ParticleSystem>())
        ps->playOnAwake = true;  // the burst plays each time the balloon pops
}

void AttachSpectator(GameObject& root) {
    root.AddComponent<Animator>(AnimatorGraphs::Prop("Cheer", 0.8f));
    auto* person = root.AddComponent<props::PersonCrowd>();
    person->textures = Resources::LoadTextures("Textures/bodies");
    // Adds a model only if the root and its children have none. The `true` includes inactive
    // children, so a hidden figure doesn't get a second body.
    if (!root.GetComponentInChildren<ModelRenderer>(true)) Model(&root, "spectator");
}

void AttachDolphin(GameObject& root, const PathFollower& follower) {
    // An animator anywhere below the root, even on an inactive child, is kept.
    if (!root.GetComponentInChildren<Animator>(true)) root.AddComponent<Animator>(AnimatorGraphs::Prop("Jump", 2.4f));
    auto* dolphin = root.AddComponent<props::Dolphin>();
    dolphin->pathway = follower.pathway;
    dolphin->end = follower.end;
    dolphin->speed = follower.speed;
    dolphin->nosePosition = follower.nosePosition;
    dolphin->waterSplash = follower.waterSplash;
    // The splash is optional. Where there is one, it plays whenever its object is switched on.
    if (follower.waterSplash) {
        if (auto* ps = follower.waterSplash->GetComponent<ParticleSystem>()) ps->playOnAwake = true;
    }
}

void AttachSeagul(GameObject& root, const PathFollower& follower) {
    root.AddComponent<Animator>(AnimatorGraphs::Prop("Flap", 0.5f));
    auto* gull = root.AddComponent<props::Seagul>();
    gull->pathway = follower.pathway;
    gull->end = follower.end;
    gull->speed = follower.speed;
    // Leader and followers get the same path data; this flag decides which gull uses it.
    gull->flockLeader = follower.flockLeader;
}

// Only the big trampoline needs clips and race, so only its hook captures them. The spectator hook
// ignores the number it is passed.
TrackDecorHooks MakeTrackDecorHooks(const content::GameClips& clips, const track::RaceState* race) {
    TrackDecorHooks hooks;
    hooks.balloon = [](GameObject& b, const BalloonParts& parts) { AttachBalloon(b, parts); };
    hooks.spectator = [](GameObject& person, int) { AttachSpectator(person); };
    hooks.bigTrampoline = [clips, race](GameObject& t) { AttachBigTrampoline(t, clips, race); };
    hooks.dolphin = [](GameObject& d, const PathFollower& f) { AttachDolphin(d, f); };
    hooks.gull = [](GameObject& g, const PathFollower& f) { AttachSeagul(g, f); };
    return hooks;
}

}  // namespace scene
