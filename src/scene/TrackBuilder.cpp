/*
 * Turns a track definition into a tree of scene objects, in two stages. MakeTrackAssets takes over
 * the definition and makes the textures, meshes and water extents that builds can share;
 * BuildTrack then creates the root and passes one TrackBuild through the part builders, which add
 * children and record the important ones in the Track component. The order of those builders
 * counts: BuildRoad supplies the path component and the materials that the start, finish and
 * crowds use, and BuildStandingSpots must fill the start positions before BuildStart reads one.
 * Optional hooks let the caller add behaviour to balloons, spectators, trampolines, dolphins and
 * gulls once their objects are built.
 */
#include "scene/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Light.h"
#include "platform/visual/Material.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "scene/TrackMeshes.h"
#include "track/RoadMeshCreator.h"
#include "track/Track.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

namespace scene {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using platform::VertexPath;

// The finish plaza beyond the road's end: across, deep, along.
constexpr Vector3 PlazaSize{34.0f, 2.0f, 44.0f};

// A crowd's stand: as deep as its rows and a margin, as long as the crowd and 2 m beyond.
Vector3 StandSize(const CrowdDef& def) {
    // X is the depth away from the road and Z the length along it. Three rows 1.2 m apart for a
    // crowd from -30 to -10 give a stand 5.6 m deep and 24 m long.
    return {static_cast<float>(def.rows) * def.rowGap + 2.0f, 2.2f, def.to - def.from + 4.0f};
}

// The path's frame at a distance; beyond either end the path goes on straight.
struct Frame {
    Vector3 point;
    Vector3 forward;
    Vector3 right;
};

// Used for spots given relative to the path, which may lie before its start or past its end; the
// sampling itself stays within the path.
Frame FrameAt(const VertexPath& path, float distance) {
    using platform::EndOfPathMode;
    float d = platform::Mathf::Clamp(distance, 0.0f, path.length);
    Frame f{path.PointAtDistance(d, EndOfPathMode::Stop), path.DirectionAtDistance(d, EndOfPathMode::Stop),
            path.NormalAtDistance(d, EndOfPathMode::Stop)};
    // The remainder is zero on the path. On a 500 m path, distance 520 samples the end and moves
    // 20 m on, while -10 samples the start and moves 10 m back.
    f.point += f.forward * (distance - d);
    return f;
}

// Heading in degrees: +Z gives 0 and +X gives 90. The Y part is ignored, so an object turned by
// this stays upright where the path climbs or drops.
float YawOf(Vector3 forward) { return std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg; }

// One copy being built: what every part needs.
struct TrackBuild {
    // The references point at BuildTrack's arguments, so this must not outlive that call.
    // BuildTrack sets `root` and `track`; BuildRoad sets `trackPath` and the two materials, which
    // are null before it has run.
    platform::Scene& s;
    const TrackAssets& a;
    const TrackDef& d;
    const TrackTemplateOptions& opt;
    const VertexPath& path;
    GameObject* root = nullptr;
    track::Track* track = nullptr;
    track::TrackPath* trackPath = nullptr;
    platform::MaterialPtr undersideMaterial = nullptr;
    platform::MaterialPtr pavingMaterial = nullptr;  // the plaza's and the stands' tops

    GameObject* Child(const std::string& name, GameObject* parent, int layer = 0) const {
        GameObject* o = s.CreateGameObject(name, parent);
        o->layer = layer;
        return o;
    }
    // An upright child carrying a model, for parents the level builder lays flat or lowers.
    GameObject* ModelChild(GameObject* parent, const std::string& name, const std::string& kind, Vector3 localPosition,
                           Vector3 localEuler = {}) const;
    // Places `o` at a spot of the definition.
    void SetSpot(GameObject& o, const SpotDef& spot) const;
};

platform::ModelRenderer* Model(GameObject& o, const std::string& kind, Color tint = Color::white(), int variant = 0) {
    auto* m = o.AddComponent<platform::ModelRenderer>();
    m->model = kind;
    m->tint = tint;
    m->variant = variant;
    return m;
}

// The pose is local, which lets a caller cancel a parent's tilt or lowering with the opposite
// rotation or offset.
GameObject* TrackBuild::ModelChild(GameObject* parent, const std::string& name, const std::string& kind,
                                   Vector3 localPosition, Vector3 localEuler) const {
    GameObject* o = Child(name, parent);
    o->transform().SetLocalPosition(localPosition);
    o->transform().SetLocalEulerAngles(localEuler);
    Model(*o, kind);
    return o;
}

void TrackBuild::SetSpot(GameObject& o, const SpotDef& spot) const {
    // A world spot is used as given, with its own yaw. A path spot takes its place from the path
    // and adds its yaw to the road's heading, so yaw 0 looks along the road.
    if (spot.world) {
        o.transform().SetPositionAndRotation(spot.position, Quaternion::Euler(0.0f, spot.yaw, 0.0f));
    } else {
        // From the end, `along` is added to the length: on a 500 m path, -20 means 480 and +10
        // means 510, which FrameAt continues in a straight line.
        Frame f = FrameAt(path, spot.fromEnd ? path.length + spot.along : spot.along);
        Vector3 p = f.point + f.right * spot.offset;
        // The height is a world height and replaces the path's own; it is not added to the road
        // surface.
        p.y = spot.height;
        o.transform().SetPositionAndRotation(p, Quaternion::Euler(0.0f, YawOf(f.forward) + spot.yaw, 0.0f));
    }
    if (!(spot.scale == Vector3::one())) o.transform().SetLocalScale(spot.scale);
}

platform::BoxCollider* Box(GameObject& o, Vector3 size, Vector3 center, bool trigger) {
    auto* b = o.AddComponent<platform::BoxCollider>(size, center);
    b->SetIsTrigger(trigger);
    return b;
}

// A looping effect runs in cycles of 5 s, a single one for 1.5 s. Both callers deactivate the
// object afterwards, so with `playOnAwake` set the start is left to whoever activates it.
platform::ParticleSystem* Confetti(GameObject& o, bool loop) {
    auto* p = o.AddComponent<platform::ParticleSystem>();
    p->effect = "confetti";
    p->loop = loop;
    p->playOnAwake = true;
    p->duration = loop ? 5.0f : 1.5f;
    p->rate = 60.0f;
    p->burst = 120;
    p->startLifetime = 3.0f;
    p->startSpeed = 9.0f;
    p->startSize = 0.25f;
    p->gravity = 0.35f;
    p->spread = 40.0f;
    return p;
}

// Where the level builder puts a decoration: the path pose at `distance`, upright, at `height`.
void PlaceOnPath(GameObject& o, const track::TrackPath& path, float distance, float height, float eulerX = 0.0f) {
    Quaternion rot = path.RotationAtDistance(distance);
    Vector3 p = path.PointAtDistance(distance);
    o.transform().SetPositionAndRotation({p.x, height, p.z}, rot);
    // Only the heading of the path's rotation is kept: it is read back as Euler Y and written
    // again with the wanted X and no roll. The full rotation must therefore be set first.
    o.transform().SetEulerAngles({eulerX, o.transform().EulerAngles().y, 0.0f});
}

// Sets one material for the whole mesh. The renderer is returned so that callers whose mesh has
// several parts can put a material list in its place.
platform::MeshRenderer* StaticMesh(GameObject& o, const platform::MeshPtr& mesh, platform::MaterialPtr material) {
    o.AddComponent<platform::MeshFilter>()->mesh = mesh;
    auto* renderer = o.AddComponent<platform::MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    renderer->isStatic = true;
    return renderer;
}

// The renderer takes sky, fog and sea colours from the live track's environment, and its sun:
// the theme's light colour and ambient, from high in the south-west.
void BuildEnvironment(const TrackBuild& b) {
    const track::TrackTheme& theme = b.d.theme;
    auto* environment = b.root->AddComponent<platform::Environment>();
    environment->skyTop = theme.skyTop;
    environment->skyHorizon = theme.skyHorizon;
    environment->fogColor = theme.fog;
    environment->fogStart = theme.fogStart;
    environment->fogEnd = theme.fogEnd;
    environment->waterShallow = theme.water;
    environment->waterDeep = theme.waterDeep;
    // The light gets its own child because its direction is a rotation, which on the root would
    // turn the whole track.
    GameObject* sun = b.Child("Sun", b.root);
    sun->transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<platform::Light>();
    light->color = theme.sunlight;
    light->ambient = theme.ambient;
}

// The path (tagged "Path") and the road builder under it.
void BuildRoad(TrackBuild& b) {
    GameObject* pathObject = b.Child("Path", b.root);
    pathObject->tag = "Path";
    b.trackPath = pathObject->AddComponent<track::TrackPath>();
    b.trackPath->SetVertexPath(b.path);
    b.track->trackPathway = b.trackPath;
    GameObject* builder = b.Child("Road Mesh Builder", pathObject);
    auto* road = builder->AddComponent<track::RoadMeshCreator>();
    // This takes half the road's breadth; the finish parts work with the full breadth as twice the
    // same `halfWidth`.
    road->roadWidth = b.d.halfWidth;
    road->thickness = b.d.thickness;
    road->textureTiling = b.d.textureTiling;
    road->ignoreLastPoints = b.d.ignoreLastPoints;
    road->roadMaterial = platform::Material::Make("Road", Color::white());
    road->roadMaterial->mainTexture = b.a.roadTexture;
    road->undersideMaterial = platform::Material::Make("Road Underside", b.d.theme.underside);
    // Kept so that the plaza and the stands can use this same material object for their walls. The
    // paving material below is shared in the same way by their tops.
    b.undersideMaterial = road->undersideMaterial;
    b.pavingMaterial = platform::Material::Make("Paving", b.d.theme.road);
    b.pavingMaterial->mainTexture = b.a.plazaTexture;
}

// A trigger box under and around everything, its surface drawn with waves.
void BuildWater(const TrackBuild& b) {
    GameObject* water = b.Child("Water", b.root, LayerWater);
    water->transform().SetPosition(b.a.waterCenter);
    // The box centre is lowered by half the depth, so its top face lies at the object's own
    // height, the water level. At a depth of 20 the centre is 10 m below the surface.
    Box(*water, b.a.waterSize, {0.0f, -b.a.waterSize.y * 0.5f, 0.0f}, true);
    auto material = platform::Material::Make("Water", b.d.theme.water, platform::ShaderKind::Water);
    material->smoothness = 0.8f;
    StaticMesh(*water, b.a.waterMesh, material);
    b.track->water = water;
}

void BuildStandingSpots(const TrackBuild& b) {
    GameObject* starts = b.Child("Start Positions", b.root);
    for (size_t i = 0; i < b.d.starts.size(); ++i) {
        GameObject* o = b.Child("Start " + std::to_string(i), starts);
        b.SetSpot(*o, b.d.starts[i]);
        // The lists keep the definition's order, and BuildStart relies on that when it picks a
        // start by index. Object names count from 0 for starts but from 1 for finishes.
        b.track->startPositions.push_back(o);
    }
    GameObject* finishes = b.Child("Finish Positions", b.root);
    for (size_t i = 0; i < b.d.finishes.size(); ++i) {
        GameObject* o = b.Child("Finish " + std::to_string(i + 1), finishes);
        b.SetSpot(*o, b.d.finishes[i]);
        b.track->finishPositions.push_back(o);
    }
}

// The start line (laid flat by the level builder: Euler X 90) with its gate, and the start cover.
void BuildStart(const TrackBuild& b) {
    GameObject* startLine = b.Child("Start Line", b.root);
    // The -90 undoes the 90 degrees that the start line itself gets below, so the model and the
    // gate under it stand upright.
    GameObject* upright = b.ModelChild(startLine, "Start Line Model", "startLine", {}, {-90.0f, 0.0f, 0.0f});
    b.ModelChild(upright, "Start Gate", "startGate", {});
    // The start at index 8, the ninth, is projected onto the path and the line goes 2 m further
    // on: a start at 10 m puts it at 12 m. The definition must hold at least nine starts, placed
    // before this runs.
    float startDistance =
        b.trackPath->GetClosestPointAndDistanceOnPath(b.track->startPositions[8]->transform().Position()).distance;
    PlaceOnPath(*startLine, *b.trackPath, startDistance + 2.0f, 0.03f, 90.0f);
    b.track->startLine = startLine;
    GameObject* startCover = b.Child("Start Cover", b.root);
    // The deck sits 2.51 up in a parent that is placed at -2.51, so its origin ends at world
    // height 0. A change to one number needs the same change to the other.
    GameObject* deck = b.ModelChild(startCover, "Start Cover Model", "startCover", {0.0f, 2.51f, 0.0f});
    auto* deckModel = deck->GetComponent<platform::ModelRenderer>();
    deckModel->texture = b.a.plazaTexture;
    deckModel->tint = b.d.theme.road;
    PlaceOnPath(*startCover, *b.trackPath, 0.5f, -2.51f);
    b.track->startCover = startCover;
}

// The finish line, lowered to -2.49 by the level builder (so its parts sit 2.49 up), the
// finish sensor 100 m before it, and the plaza beyond the path's end (runners may land on it).
void BuildFinish(const TrackBuild& b) {
    const float up = 2.49f;
    const float L = b.path.length;
    GameObject* finishLine = b.Child("Finish Line", b.root);
    b.ModelChild(finishLine, "Finish Gate", "finishGate", {0.0f, up, 0.0f});
    // The stripe's model is 12 m across: fitted to the road, so it ends at the kerbs.
    GameObject* stripe = b.ModelChild(finishLine, "Finish Stripe", "finishLine", {0.0f, up + 0.02f, 0.0f});
    // The scale is the road's full breadth over the model's 12 m: a half width of 4.5 gives 0.75.
    stripe->transform().SetLocalScale({2.0f * b.d.halfWidth / 12.0f, 1.0f, 1.0f});
    GameObject* finishTrigger = b.Child("Finish Trigger", finishLine, LayerFinishLine);
    // The trigger reaches 2 m past each road edge, and from 2 m below to 8 m above height 0 once
    // the parent is lowered, so a runner crossing in the air or at the side still passes through
    // it.
    Box(*finishTrigger, {2.0f * b.d.halfWidth + 4.0f, 10.0f, 1.0f}, {0.0f, up + 3.0f, 0.0f}, true);
    GameObject* finishMarker = b.Child("Finish Marker", finishLine, LayerTrackMarker);
    // The marker stands for the path's last point, whose index is one less than the number of
    // points.
    finishMarker->AddComponent<track::TrackMarker>()->myPointIndex = b.path.NumPoints() - 1;
    Box(*finishMarker, {2.0f * b.d.halfWidth, 2.0f, 2.0f}, {0.0f, up + 0.5f, 0.0f}, true);
    GameObject* lineConfetti = b.Child("Finish Line Confetti", finishLine);
    lineConfetti->transform().SetLocalPosition({0.0f, up + 8.0f, 0.0f});
    Confetti(*lineConfetti, false);
    lineConfetti->SetActive(false);
    PlaceOnPath(*finishLine, *b.trackPath, L - 1.0f, -up);
    b.track->finishLine = finishLine;
    b.track->finishLineConfetti = lineConfetti;

    GameObject* sensor = b.Child("Finish Sensor Box", b.root, LayerFinishSensor);
    Box(*sensor, {2.0f * b.d.halfWidth + 4.0f, 6.0f, 2.0f}, {0.0f, 1.5f, 0.0f}, true);
    // Placed at 0.5 with its centre 1.5 higher, the 6 m box covers heights from -1 to 5.
    PlaceOnPath(*sensor, *b.trackPath, L - 100.0f, 0.5f);
    b.track->finishSensorBox = sensor;

    Frame end = FrameAt(b.path, L);
    GameObject* plaza = b.Child("Finish Plaza", b.root, LayerRoad);
    // The centre lies half the plaza's length, 22 m, beyond the path's end, so the near edge meets
    // the end of the road.
    plaza->transform().SetPositionAndRotation(end.point + end.forward * (PlazaSize.z * 0.5f),
                                              Quaternion::Euler(0.0f, YawOf(end.forward), 0.0f));
    const platform::MaterialPtr& paving = b.pavingMaterial;
    auto kerb = platform::Material::Make("Finish Plaza Kerb", Color::white());
    kerb->mainTexture = b.a.roadTexture;
    // The single material given here is replaced by the list below, whose order of paving, kerb
    // and walls must follow the parts of the plaza mesh.
    auto* plazaRenderer = StaticMesh(*plaza, b.a.plazaMesh, paving);
    // The walls share the road's underside material, so they are drawn with the road's walls.
    plazaRenderer->materials = {paving, kerb, b.undersideMaterial};
    // Solid, unlike the finish triggers, and lowered by half its thickness so that its top is
    // level with the plaza object.
    Box(*plaza, PlazaSize, {0.0f, -PlazaSize.y * 0.5f, 0.0f}, false);
}

// The podium board faces the finishers: its +Z looks along the road, so its labels read from
// the finish line. Columns: second, first, third.
void BuildPodium(const TrackBuild& b) {
    GameObject* podium = b.Child("Podium", b.root);
    b.SetSpot(*podium, b.d.podium);
    auto* board = Model(*podium, "podium", b.d.theme.underside);
    board->secondaryTint = b.d.theme.roadStripe;
    // Both arrays are indexed by place less one, so the first is in the middle with the highest
    // label, the second at -3.2 and the third at +3.2.
    const float columnX[3] = {0.0f, -3.2f, 3.2f};
    const float columnY[3] = {5.6f, 4.8f, 4.4f};
    // The face to frame: the board (7.2 m across, from 2.9 m up) and the flags above the names,
    // the outer ones 1.5 m wide at 3.2 m to either side, the middle one's top at 7.2 m.
    GameObject* face = b.Child("Board", podium);
    // With the size set below, the framed area runs from 2.9 to 7.3 m up and 4 m to each side.
    // That just holds the outer flags, which end at 3.95, and the middle one, whose top is at 5.6
    // + 1.1 + 0.5 = 7.2.
    face->transform().SetLocalPosition({0.0f, 5.1f, -0.3f});
    b.track->podiumBoard = face;
    b.track->podiumBoardWidth = 8.0f;
    b.track->podiumBoardHeight = 4.4f;
    // Pointers to the Track's separate fields, so that the loop can fill them by number.
    platform::Ref<platform::TextRenderer>* names[3] = {&b.track->firstName, &b.track->secondName, &b.track->thirdName};
    platform::Ref<platform::SpriteRenderer>* flags[3] = {&b.track->flag1, &b.track->flag2, &b.track->flag3};
    for (int k = 0; k < 3; ++k) {
        GameObject* label = b.Child("Name " + std::to_string(k + 1), podium);
        label->transform().SetLocalPosition({columnX[k], columnY[k], -0.3f});
        auto* text = label->AddComponent<platform::TextRenderer>();
        text->characterSize = 0.6f;
        *names[k] = text;
        GameObject* flag = b.Child("Flag " + std::to_string(k + 1), podium);
        flag->transform().SetLocalPosition({columnX[k], columnY[k] + 1.1f, -0.3f});
        auto* sprite = flag->AddComponent<platform::SpriteRenderer>();
        // The flag keeps the board's direction and does not turn to the camera.
        sprite->faceCamera = false;
        sprite->size = {1.5f, 1.0f};
        *flags[k] = sprite;
    }
}

// Confetti around the finish, switched on together at the player's finish.
void BuildConfetti(const TrackBuild& b) {
    // There are six fields to fill, so the definition may give at most six confetti spots; with
    // fewer, the later fields are left as they were.
    platform::Ref<GameObject>* slots[6] = {&b.track->confetti1, &b.track->confetti2, &b.track->confetti3,
                                           &b.track->confetti4, &b.track->confetti5, &b.track->confetti6};
    GameObject* group = b.Child("Confetti", b.root);
    for (size_t i = 0; i < b.d.confetti.size(); ++i) {
        GameObject* o = b.Child("Confetti " + std::to_string(i + 1), group);
        b.SetSpot(*o, b.d.confetti[i]);
        Confetti(*o, true);
        o->SetActive(false);
        *slots[i] = o;
    }
}

// A balloon stands on the road before the finish; runners pop it (layer 17).
GameObject* BuildBalloon(const TrackBuild& b, GameObject* parent, size_t i) {
    GameObject* balloon = b.Child("Balloon " + std::to_string(i + 1), parent, LayerBalloon);
    b.SetSpot(*balloon, b.d.balloons[i]);
    // The sphere reaches from 0.7 to 3.3 m above the spot, so it covers the balloon's body and tip
    // but not the lower end of its string.
    auto* sphere = balloon->AddComponent<platform::SphereCollider>(1.3f, Vector3{0.0f, 2.0f, 0.0f});
    sphere->SetIsTrigger(true);
    BalloonParts parts;
    parts.mainBalloon = b.ModelChild(balloon, "Main Balloon", "balloon", {0.0f, 2.4f, 0.0f});
    parts.tipBalloon = b.ModelChild(balloon, "Tip Balloon", "balloon", {0.0f, 1.25f, 0.0f});
    parts.lineBalloon = b.ModelChild(balloon, "Line Balloon", "balloon", {0.0f, 0.6f, 0.0f});
    // Variants: 0 the body, 1 the knot at its tip, 2 the string down to the road.
    parts.mainBalloon->GetComponent<platform::ModelRenderer>()->material = b.opt.balloonMainMaterial;
    auto* tipModel = parts.tipBalloon->GetComponent<platform::ModelRenderer>();
    tipModel->variant = 1;
    tipModel->material = b.opt.balloonTipMaterial;
    parts.lineBalloon->GetComponent<platform::ModelRenderer>()->variant = 2;
    parts.particleExplosion = b.Child("Balloon Burst", balloon);
    parts.particleExplosion->transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
    auto* burst = parts.particleExplosion->AddComponent<platform::ParticleSystem>();
    burst->effect = "pickupBurst";
    // The colours repeat when there are more balloons than colours: with five colours the seventh
    // balloon (i = 6) takes index 1. The list must not be empty.
    burst->startColor = b.d.balloonColors[i % b.d.balloonColors.size()];
    burst->playOnAwake = true;
    burst->burst = 40;
    burst->duration = 0.3f;
    parts.particleExplosion->SetActive(false);
    // Called last, so the hook receives finished parts, with the burst already inactive.
    if (b.opt.hooks.balloon) b.opt.hooks.balloon(*balloon, parts);
    return balloon;
}

void BuildBalloons(const TrackBuild& b) {
    // Eight fields set the limit here: the definition may hold at most eight balloons.
    platform::Ref<GameObject>* slots[8] = {&b.track->balloon1, &b.track->balloon2, &b.track->balloon3,
                                           &b.track->balloon4, &b.track->balloon5, &b.track->balloon6,
                                           &b.track->balloon7, &b.track->balloon8};
    GameObject* balloons = b.Child("Balloons", b.root);
    for (size_t i = 0; i < b.d.balloons.size(); ++i) *slots[i] = BuildBalloon(b, balloons, i);
}

// A crowd along the last stretch, facing the road, on its stand.
void BuildCrowd(const TrackBuild& b, GameObject* crowd, const CrowdDef& def, const platform::MeshPtr& standMesh) {
    const float L = b.path.length;
    // The sign of the offset picks the side, and 0 counts as the right. It also turns the rows
    // outwards, away from the road.
    float side = def.offset >= 0.0f ? 1.0f : -1.0f;
    float mid = (def.from + def.to) * 0.5f;
    float depth = StandSize(def).x;
    Frame f = FrameAt(b.path, L + mid);
    GameObject* stand = b.Child("Stand", crowd);
    // The stand's near edge lies 1 m closer to the road than the first row. With offset 8 and
    // three rows 1.2 m apart, the stand is centred at 9.8 and spans 7 to 12.6, while the rows are
    // at 8, 9.2 and 10.4.
    Vector3 standPos = f.point + f.right * (def.offset + side * (depth * 0.5f - 1.0f));
    stand->transform().SetPositionAndRotation({standPos.x, 0.3f, standPos.z},
                                              Quaternion::Euler(0.0f, YawOf(f.forward), 0.0f));
    // Paved like the plaza, walled like the road: both drawn with theirs.
    StaticMesh(*stand, standMesh, b.pavingMaterial)->materials = {b.pavingMaterial, b.undersideMaterial};
    int index = 0;
    const int perRow = def.PerRow();
    for (int row = 0; row < def.rows; ++row) {
        float e = def.from;
        for (int k = 0; k < perRow; ++k, e += def.spacing) {
            // Each spectator gets a frame of their own, measured from the path's end, so a row
            // follows a bend, whereas the stand is one straight piece aligned at the crowd's
            // middle.
            Frame g = FrameAt(b.path, L + e);
            float across = def.offset + side * static_cast<float>(row) * def.rowGap;
            Vector3 p = g.point + g.right * across;
            GameObject* person = b.Child("Spectator " + std::to_string(index), crowd);
            // Each row stands 0.35 higher than the one in front: 0.3, 0.65, 1.0. The quarter turn
            // against `side` makes people on the right look left and those on the left look right,
            // towards the road.
            person->transform().SetPositionAndRotation({p.x, 0.3f + 0.35f * static_cast<float>(row), p.z},
                                                       Quaternion::Euler(0.0f, YawOf(g.forward) - 90.0f * side, 0.0f));
            // `index` runs on through the rows and restarts at 0 for the next crowd; it picks one
            // of four variants and is also the number the hook receives.
            Model(*person, "spectator", Color::white(), index % 4);
            if (b.opt.hooks.spectator) b.opt.hooks.spectator(*person, index);
            ++index;
        }
    }
}

void BuildCrowds(const TrackBuild& b) {
    platform::Ref<GameObject>* slots[2] = {&b.track->crowd1, &b.track->crowd2};
    // Both crowd objects are made and recorded even if the definition has fewer crowds; the spare
    // one stays empty. The stand meshes were made in the order of the crowds, so the same index
    // fits both.
    for (size_t c = 0; c < 2; ++c) {
        GameObject* crowd = b.Child("Crowd " + std::to_string(c + 1), b.root);
        *slots[c] = crowd;
        if (c < b.d.crowds.size()) BuildCrowd(b, crowd, b.d.crowds[c], b.a.standMeshes[c]);
    }
}

// Big trampolines on the water (layer 10); the props side gives them their bounce.
void BuildBigTrampolines(const TrackBuild& b) {
    GameObject* bigs = b.Child("Big Trampolines", b.root);
    for (size_t i = 0; i < b.d.bigTrampolines.size(); ++i) {
        GameObject* t = b.Child("Big Trampoline " + std::to_string(i + 1), bigs, LayerBigTrampoline);
        b.SetSpot(*t, b.d.bigTrampolines[i]);
        Box(*t, {10.0f, 4.0f, 10.0f}, {0.0f, 2.0f, 0.0f}, true);  // from the water surface up
        b.ModelChild(t, "Mesh", "bigTrampoline", {});
        if (b.opt.hooks.bigTrampoline) b.opt.hooks.bigTrampoline(*t);
    }
}

// Rocks beside the road that end the race of a runner flying into them (layer 20).
void BuildRaceEndingRocks(const TrackBuild& b) {
    GameObject* outs = b.Child("Race-Ending Rocks", b.root);
    for (size_t i = 0; i < b.d.outObstacles.size(); ++i) {
        const SpotDef& spot = b.d.outObstacles[i];
        GameObject* o = b.Child("Rock " + std::to_string(i + 1), outs, LayerOut);
        // The object itself keeps scale 1 and the spot's own scale is not used: the size goes
        // straight into the box and onto the model child. Scaling the parent as well would apply a
        // second factor to the child.
        SpotDef unscaled = spot;
        unscaled.scale = Vector3::one();
        b.SetSpot(*o, unscaled);
        // Raised by half its height, so the box stands on the spot instead of being centred on it.
        Box(*o, spot.size, {0.0f, spot.size.y * 0.5f, 0.0f}, false);
        GameObject* m = b.ModelChild(o, "Mesh", spot.model.empty() ? "waterRock" : spot.model, {});
        m->transform().SetLocalScale(spot.size);
        m->GetComponent<platform::ModelRenderer>()->tint = spot.tint;
    }
}

void BuildScenery(const TrackBuild& b) {
    GameObject* scenery = b.Child("Scenery", b.root);
    for (size_t i = 0; i < b.d.scenery.size(); ++i) {
        const SpotDef& spot = b.d.scenery[i];
        GameObject* o = b.Child(spot.model + " " + std::to_string(i + 1), scenery);
        b.SetSpot(*o, spot);
        // Scenery gets no collider here, so runners cannot hit it, and it casts no shadows.
        Model(*o, spot.model, spot.tint, spot.variant)->castShadows = false;
    }
}

track::TrackPath* FollowerPath(const TrackBuild& b, GameObject* group, const char* name, const FollowerDef& def) {
    GameObject* holder = b.Child(name, group);
    auto* path = holder->AddComponent<track::TrackPath>();
    path->SetVertexPath(def.path);
    return path;
}

// A dolphin: a kinematic body with a trigger at its nose and a splash for re-entering the water.
void BuildDolphin(const TrackBuild& b, GameObject* group, track::TrackPath* path, const FollowerDef& def, int k) {
    GameObject* dolphin = b.Child("Dolphin " + std::to_string(k + 1), group);
    dolphin->transform().SetPositionAndRotation(path->PointAtDistance(0.0f), path->RotationAtDistance(0.0f));
    Model(*dolphin, "dolphin", Color::white(), k % 2);
    auto* body = dolphin->AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, so physics neither pushes the dolphin nor pulls it down while
    // something else moves it along the path.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    GameObject* nose = b.Child("Nose", dolphin);
    nose->transform().SetLocalPosition({0.0f, 0.0f, 1.3f});
    nose->AddComponent<platform::SphereCollider>(0.5f)->SetIsTrigger(true);
    // The splash is a sibling of the dolphin and not its child, so it does not travel or turn with
    // it.
    GameObject* splash = b.Child("Dolphin Splash " + std::to_string(k + 1), group);
    auto* ps = splash->AddComponent<platform::ParticleSystem>();
    ps->effect = "splash";
    ps->playOnAwake = true;
    ps->burst = 30;
    ps->duration = 0.4f;
    splash->SetActive(false);
    PathFollower follower{path, def.end, def.speed, false, nose, splash};
    if (b.opt.hooks.dolphin) b.opt.hooks.dolphin(*dolphin, follower);
}

void BuildDolphins(const TrackBuild& b) {
    for (size_t g = 0; g < b.d.dolphins.size(); ++g) {
        const FollowerDef& def = b.d.dolphins[g];
        GameObject* group = b.Child("Dolphins " + std::to_string(g + 1), b.root);
        track::TrackPath* path = FollowerPath(b, group, "Dolphin Path", def);
        for (int k = 0; k < def.count; ++k) BuildDolphin(b, group, path, def, k);
    }
}

// A flock: the leader moves along the path, the others fly in a loose V behind it.
void BuildGulls(const TrackBuild& b) {
    for (size_t g = 0; g < b.d.gulls.size(); ++g) {
        const FollowerDef& def = b.d.gulls[g];
        GameObject* group = b.Child("Gulls " + std::to_string(g + 1), b.root);
        track::TrackPath* path = FollowerPath(b, group, "Gull Path", def);
        // The leader counts as one of `count` and is made even if that is 0 or 1; a count of 5
        // gives the leader and four others. They are its children, so they are carried along when
        // it moves.
        GameObject* leader = b.Child("Gull Leader", group);
        leader->transform().SetPositionAndRotation(path->PointAtDistance(0.0f), path->RotationAtDistance(0.0f));
        Model(*leader, "gull");
        if (b.opt.hooks.gull) b.opt.hooks.gull(*leader, PathFollower{path, def.end, def.speed, true, nullptr, nullptr});
        for (int k = 1; k < def.count; ++k) {
            GameObject* gull = b.Child("Gull " + std::to_string(k), leader);
            // Odd numbers go right and even ones left, and each pair shares a rank further back,
            // with the height varied by k % 3. Gull 1 is at (2.5, 0, -2.5), gull 2 at (-2.5, 0.6,
            // -2.5) and gull 3 at (5, -1.2, -5).
            float side = k % 2 == 1 ? 1.0f : -1.0f;
            float rank = static_cast<float>((k + 1) / 2);
            gull->transform().SetLocalPosition({side * 2.5f * rank, 0.6f * rank * ((k % 3) - 1.0f), -2.5f * rank});
            Model(*gull, "gull", Color::white(), k % 3);
            if (b.opt.hooks.gull) b.opt.hooks.gull(*gull, PathFollower{path, def.end, def.speed, false, nullptr, nullptr});
        }
    }
}

}  // namespace

// The definition is moved into the result first, and everything after reads it from there, since
// `def` is no longer usable. The path must have at least one vertex.
std::shared_ptr<const TrackAssets> MakeTrackAssets(TrackDef def) {
    auto a = std::make_shared<TrackAssets>();
    a->def = std::move(def);
    const TrackDef& d = a->def;
    a->roadTexture = MakeRoadTexture(d.theme);
    a->balloonTexture = MakeBalloonTexture(d.balloonColors);
    // Water reaches `waterMargin` beyond everything on the path.
    Vector3 lo = d.path.vertices[0], hi = lo;
    // Finds the path's extent on the ground plane only; heights are set to 0 because the water
    // lies flat at its own level.
    for (Vector3 v : d.path.vertices) {
        lo = {std::min(lo.x, v.x), 0.0f, std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), 0.0f, std::max(hi.z, v.z)};
    }
    // The margin is at least 60 m whatever the definition says, and the depth below at least 5 m.
    // A path from x = 0 to 100 with the smallest margin gives water 220 m wide, centred at x = 50.
    float m = std::max(d.waterMargin, 60.0f);
    a->waterSize = {hi.x - lo.x + 2.0f * m, std::max(d.waterDepth, 5.0f), hi.z - lo.z + 2.0f * m};
    a->waterCenter = {(lo.x + hi.x) * 0.5f, WaterLevel, (lo.z + hi.z) * 0.5f};
    a->waterMesh = MakeWaterMesh(a->waterSize.x, a->waterSize.z, 2);
    a->plazaTexture = PlazaTexture();
    // Made from the same PlazaSize as the collider in BuildFinish, so the visible plaza and the
    // solid one agree.
    a->plazaMesh = MakePlazaMesh(PlazaSize, d.halfWidth);
    for (const CrowdDef& crowd : d.crowds) a->standMeshes.push_back(MakeStandMesh(StandSize(crowd)));
    return a;
}

GameObject* BuildTrack(platform::Scene& scene, const TrackAssets& assets, int trackID, const TrackTemplateOptions& options) {
    const TrackDef& d = assets.def;
    // Only the five references are given here; the pointers start as null and are filled in as the
    // build goes on.
    TrackBuild b{scene, assets, d, options, d.path};
    b.root = scene.CreateGameObject("Track " + std::to_string(trackID) + " " + d.theme.name);
    b.track = b.root->AddComponent<track::Track>();
    b.track->trackID = trackID;
    b.track->theme = d.theme;
    b.track->designerItems = d.designerItems;
    b.track->balloonTexture = assets.balloonTexture;
    BuildEnvironment(b);
    BuildRoad(b);
    BuildWater(b);
    BuildStandingSpots(b);
    BuildStart(b);
    BuildFinish(b);
    BuildPodium(b);
    BuildConfetti(b);
    BuildBalloons(b);
    BuildCrowds(b);
    BuildBigTrampolines(b);
    BuildRaceEndingRocks(b);
    BuildScenery(b);
    BuildDolphins(b);
    BuildGulls(b);
    return b.root;
}

}  // namespace scene
