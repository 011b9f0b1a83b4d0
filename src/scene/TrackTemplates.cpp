#include "scene/TrackTemplates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/path/BezierPath.h"
#include "platform/path/VertexPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/DataFiles.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Light.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "track/RoadMeshCreator.h"
#include "track/RoadTexture.h"
#include "track/Track.h"
#include "track/TrackMarker.h"
#include "track/TrackPath.h"

namespace scene {

using nlohmann::json;
using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using platform::VertexPath;

namespace {

// ---------------------------------------------------------------------------------------------
// What a track file holds, checked.

// Where a thing stands: along the path ("d" from its start, "e" from its end, extended straight
// beyond either end), "o" across it (positive to the right) at height "h"; or a world "pos".
struct Spot {
    bool world = false;
    bool fromEnd = false;
    float along = 0.0f;
    float offset = 0.0f;
    float height = 0.0f;
    Vector3 position;
    float yaw = 0.0f;  // added to the path's heading, or a world yaw with "pos"
    Vector3 scale{1, 1, 1};
    Vector3 size{1, 1, 1};
    std::string model;
    Color tint = Color::white();
    int variant = 0;
};

struct CrowdSpec {
    float from = -70.0f;  // along the last stretch, metres from the path's end
    float to = -12.0f;
    float offset = 9.0f;  // first row across the road; the sign picks the side
    int rows = 2;
    float rowGap = 1.8f;
    float spacing = 2.2f;
};

struct FollowerSpec {
    VertexPath path;
    int count = 1;
    float speed = 8.0f;
    platform::EndOfPathMode end = platform::EndOfPathMode::Loop;
};

struct TrackData {
    std::string file;
    track::TrackTheme theme;
    std::vector<Color> balloonColors;
    VertexPath path;
    float halfWidth = 4.8f;
    float thickness = 1.0f;
    float textureTiling = 1.0f;
    int ignoreLastPoints = 0;
    float waterMargin = 250.0f;
    float waterDepth = 30.0f;
    std::vector<Spot> starts, finishes, balloons, confetti, bigTrampolines, outObstacles, scenery;
    Spot podium;
    std::vector<CrowdSpec> crowds;
    std::vector<FollowerSpec> dolphins, gulls;
    std::vector<track::DesignerItem> designerItems;
};

// Reads fields and keeps the first problem, named by file and field.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = file_ + ": " + field + ": " + what;
    }

    // An optional number; a present value of the wrong type fails.
    float Number(const json& j, const char* key, float fallback, const std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number()) {
            Fail(field + "." + key, "expected a number");
            return fallback;
        }
        float v = it->get<float>();
        if (!std::isfinite(v)) Fail(field + "." + key, "expected a finite number");
        return v;
    }
    int Integer(const json& j, const char* key, int fallback, const std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number_integer()) {
            Fail(field + "." + key, "expected a whole number");
            return fallback;
        }
        return it->get<int>();
    }
    bool Bool(const json& j, const char* key, bool fallback, const std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_boolean()) {
            Fail(field + "." + key, "expected true or false");
            return fallback;
        }
        return it->get<bool>();
    }
    std::string String(const json& j, const char* key, const std::string& fallback, const std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_string()) {
            Fail(field + "." + key, "expected a string");
            return fallback;
        }
        return it->get<std::string>();
    }
    // [x, z] (height `y2`) or [x, y, z].
    Vector3 Vec(const json& j, const std::string& field, float y2 = 0.0f) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
            Fail(field, "expected [x, z] or [x, y, z]");
            return {};
        }
        for (const json& v : j)
            if (!v.is_number()) {
                Fail(field, "expected numbers");
                return {};
            }
        if (j.size() == 2) return {j[0].get<float>(), y2, j[1].get<float>()};
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    Vector3 Vec3(const json& j, const std::string& field) {
        if (!j.is_array() || j.size() != 3) {
            Fail(field, "expected [x, y, z]");
            return {};
        }
        return Vec(j, field);
    }
    // "#rrggbb" or [r, g, b(, a)] in 0..1.
    Color ColorValue(const json& j, const char* key, Color fallback, const std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        return ParseColor(*it, field + "." + key, fallback);
    }
    Color ParseColor(const json& v, const std::string& field, Color fallback) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (s.size() == 7 && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
                return Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                   std::all_of(v.begin(), v.end(), [](const json& c) { return c.is_number(); })) {
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        }
        Fail(field, "expected a colour \"#rrggbb\" or [r, g, b]");
        return fallback;
    }
    const json* Array(const json& j, const char* key, const std::string& field, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(field.empty() ? key : field + "." + key, "missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(field.empty() ? key : field + "." + key, "expected a list");
            return nullptr;
        }
        return &*it;
    }
    const json* Object(const json& j, const char* key, const std::string& field, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(field.empty() ? key : field + "." + key, "missing");
            return nullptr;
        }
        if (!it->is_object()) {
            Fail(field.empty() ? key : field + "." + key, "expected an object");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string file_;
    std::string error_;
};

std::string Index(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

// A placement object, or a compact [along, offset] pair (`pairFromEnd`: along counts from the end).
Spot ReadSpot(Reader& r, const json& j, const std::string& field, float defaultHeight, bool pairFromEnd = false) {
    Spot s;
    s.height = defaultHeight;
    if (j.is_array()) {
        if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            r.Fail(field, "expected [distance, offset]");
            return s;
        }
        s.fromEnd = pairFromEnd;
        s.along = j[0].get<float>();
        s.offset = j[1].get<float>();
        return s;
    }
    if (!j.is_object()) {
        r.Fail(field, "expected an object or [distance, offset]");
        return s;
    }
    bool hasD = j.contains("d"), hasE = j.contains("e"), hasPos = j.contains("pos");
    if (static_cast<int>(hasD) + static_cast<int>(hasE) + static_cast<int>(hasPos) != 1) {
        r.Fail(field, "give exactly one of \"d\" (distance along the path), \"e\" (from its end) or \"pos\"");
        return s;
    }
    s.height = r.Number(j, "h", defaultHeight, field);
    if (hasPos) {
        s.world = true;
        s.position = r.Vec(j["pos"], field + ".pos", s.height);
    } else {
        s.fromEnd = hasE;
        s.along = r.Number(j, hasE ? "e" : "d", 0.0f, field);
        s.offset = r.Number(j, "o", 0.0f, field);
    }
    s.yaw = r.Number(j, "yaw", 0.0f, field);
    if (auto it = j.find("scale"); it != j.end()) {
        if (it->is_number()) {
            float k = it->get<float>();
            s.scale = {k, k, k};
        } else {
            s.scale = r.Vec3(*it, field + ".scale");
        }
    }
    if (auto it = j.find("size"); it != j.end()) s.size = r.Vec3(*it, field + ".size");
    s.model = r.String(j, "model", "", field);
    s.tint = r.ColorValue(j, "tint", Color::white(), field);
    s.variant = r.Integer(j, "variant", 0, field);
    return s;
}

std::vector<Spot> ReadSpots(Reader& r, const json& root, const char* key, float defaultHeight, bool required,
                            bool pairFromEnd = false) {
    std::vector<Spot> out;
    const json* list = r.Array(root, key, "", required);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i)
        out.push_back(ReadSpot(r, (*list)[i], Index(key, i), defaultHeight, pairFromEnd));
    return out;
}

platform::EndOfPathMode ReadEndMode(Reader& r, const json& j, const std::string& field) {
    std::string mode = r.String(j, "end", "loop", field);
    if (mode == "loop") return platform::EndOfPathMode::Loop;
    if (mode == "reverse") return platform::EndOfPathMode::Reverse;
    if (mode == "stop") return platform::EndOfPathMode::Stop;
    r.Fail(field + ".end", "expected \"loop\", \"reverse\" or \"stop\"");
    return platform::EndOfPathMode::Loop;
}

// Bezier anchors: [x, z], [x, y, z] or {"p": [...], "in": [dx, dy, dz], "out": [...], "angle": a},
// controls relative to their anchor; anchors without controls are smoothed. `bank` is the
// banking of anchors that give none (scenery paths stand their riders upright with 90).
std::optional<VertexPath> ReadPath(Reader& r, const json& j, const std::string& field, bool defaultClosed,
                                   const char* defaultSpace, float bank) {
    std::string spaceName = r.String(j, "space", defaultSpace, field);
    platform::PathSpace space = platform::PathSpace::XZ;
    if (spaceName == "xyz") space = platform::PathSpace::XYZ;
    else if (spaceName != "xz") r.Fail(field + ".space", "expected \"xz\" or \"xyz\"");
    bool closed = r.Bool(j, "closed", defaultClosed, field);
    float spacing = r.Number(j, "spacing", 1.0f, field);
    if (r.ok() && !(spacing >= 0.1f && spacing <= 10.0f)) r.Fail(field + ".spacing", "expected 0.1 to 10 metres");
    float autoLength = r.Number(j, "autoControlLength", 0.35f, field);
    const json* anchors = r.Array(j, "anchors", field, true);
    if (!r.ok()) return std::nullopt;
    if (anchors->size() < 2) {
        r.Fail(field + ".anchors", "a path needs at least two anchors");
        return std::nullopt;
    }
    std::vector<platform::BezierAnchor> list;
    for (size_t i = 0; i < anchors->size() && r.ok(); ++i) {
        const json& a = (*anchors)[i];
        std::string name = Index(field + ".anchors", i);
        platform::BezierAnchor anchor;
        anchor.angle = bank;
        if (a.is_object()) {
            if (!a.contains("p")) {
                r.Fail(name + ".p", "missing");
                break;
            }
            anchor.position = r.Vec(a["p"], name + ".p");
            anchor.angle = r.Number(a, "angle", bank, name);
            bool hasIn = a.contains("in"), hasOut = a.contains("out");
            if (hasIn != hasOut) r.Fail(name, "give both \"in\" and \"out\" controls, or neither");
            if (hasIn && hasOut) {
                anchor.autoControls = false;
                anchor.controlIn = anchor.position + r.Vec(a["in"], name + ".in");
                anchor.controlOut = anchor.position + r.Vec(a["out"], name + ".out");
            }
        } else {
            anchor.position = r.Vec(a, name);
        }
        anchor.controlIn = anchor.autoControls ? anchor.position : anchor.controlIn;
        anchor.controlOut = anchor.autoControls ? anchor.position : anchor.controlOut;
        list.push_back(anchor);
    }
    if (!r.ok()) return std::nullopt;
    platform::BezierPath bezier(std::move(list), closed, space);
    bezier.SetAutoControlLength(autoLength);
    VertexPath path(bezier, spacing);
    if (path.NumPoints() < 2 || path.length <= 0.0f) {
        r.Fail(field + ".anchors", "the anchors make a path of no length");
        return std::nullopt;
    }
    return path;
}

std::vector<FollowerSpec> ReadFollowers(Reader& r, const json& root, const char* key, int defaultCount) {
    std::vector<FollowerSpec> out;
    const json* list = r.Array(root, key, "", false);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        const json& g = (*list)[i];
        std::string field = Index(key, i);
        if (!g.is_object()) {
            r.Fail(field, "expected an object");
            break;
        }
        FollowerSpec f;
        const json* p = r.Object(g, "path", field, true);
        if (!p) break;
        auto path = ReadPath(r, *p, field + ".path", true, "xyz", 90.0f);
        if (!path) break;
        // Dolphins and gulls start at a random distance up to 10 m before the end.
        if (path->length <= 10.0f) r.Fail(field + ".path", "must be longer than 10 m");
        f.path = std::move(*path);
        f.count = r.Integer(g, "count", defaultCount, field);
        if (r.ok() && (f.count < 1 || f.count > 50)) r.Fail(field + ".count", "expected 1 to 50");
        f.speed = r.Number(g, "speed", f.speed, field);
        f.end = ReadEndMode(r, g, field);
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<track::DesignerItem> ReadDesignerItems(Reader& r, const json& root) {
    std::vector<track::DesignerItem> out;
    const json* list = r.Array(root, "obstacles", "", false);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        const json& o = (*list)[i];
        std::string field = Index("obstacles", i);
        if (!o.is_object()) {
            r.Fail(field, "expected an object");
            break;
        }
        track::DesignerItem item;
        item.templateName = r.String(o, "template", "", field);
        if (r.ok() && item.templateName.empty()) r.Fail(field + ".template", "missing");
        item.distance = r.Number(o, "distance", 0.0f, field);
        item.offset = r.Number(o, "offset", 0.0f, field);
        item.height = r.Number(o, "height", 0.0f, field);
        if (o.contains("position")) {
            item.hasPosition = true;
            item.position = r.Vec3(o["position"], field + ".position");
        }
        if (o.contains("rotation")) item.eulerAngles = r.Vec3(o["rotation"], field + ".rotation");
        if (o.contains("scale")) item.scale = r.Vec3(o["scale"], field + ".scale");
        out.push_back(item);
    }
    return out;
}

track::TrackTheme ReadTheme(Reader& r, const json& root, std::vector<Color>& balloonColors) {
    track::TrackTheme t;
    t.name = r.String(root, "name", "", "name");
    const json* j = r.Object(root, "theme", "", false);
    balloonColors = {Color::Hex(0xff4d4d), Color::white()};
    if (!j) return t;
    const std::string f = "theme";
    t.skyTop = r.ColorValue(*j, "skyTop", t.skyTop, f);
    t.skyHorizon = r.ColorValue(*j, "skyHorizon", t.skyHorizon, f);
    t.fog = r.ColorValue(*j, "fog", t.fog, f);
    t.fogStart = r.Number(*j, "fogStart", t.fogStart, f);
    t.fogEnd = r.Number(*j, "fogEnd", t.fogEnd, f);
    t.water = r.ColorValue(*j, "water", t.water, f);
    t.waterDeep = r.ColorValue(*j, "waterDeep", t.waterDeep, f);
    t.road = r.ColorValue(*j, "road", t.road, f);
    t.roadStripe = r.ColorValue(*j, "roadStripe", t.roadStripe, f);
    t.underside = r.ColorValue(*j, "underside", t.underside, f);
    t.sunlight = r.ColorValue(*j, "sunlight", t.sunlight, f);
    t.ambient = r.ColorValue(*j, "ambient", t.ambient, f);
    t.night = r.Bool(*j, "night", t.night, f);
    if (const json* colors = r.Array(*j, "balloonColors", f, false)) {
        balloonColors.clear();
        for (size_t i = 0; i < colors->size() && r.ok(); ++i)
            balloonColors.push_back(r.ParseColor((*colors)[i], Index(f + ".balloonColors", i), Color::white()));
        if (r.ok() && balloonColors.empty()) r.Fail(f + ".balloonColors", "needs at least one colour");
    }
    return t;
}

// The path's frame at a distance; beyond either end the path goes on straight.
struct Frame {
    Vector3 point;
    Vector3 forward;
    Vector3 right;
};

Frame FrameAt(const VertexPath& path, float distance) {
    using platform::EndOfPathMode;
    float d = platform::Mathf::Clamp(distance, 0.0f, path.length);
    Frame f{path.PointAtDistance(d, EndOfPathMode::Stop), path.DirectionAtDistance(d, EndOfPathMode::Stop),
            path.NormalAtDistance(d, EndOfPathMode::Stop)};
    f.point += f.forward * (distance - d);
    return f;
}

float YawOf(Vector3 forward) { return std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg; }

struct Placed {
    Vector3 position;
    Quaternion rotation;
};

Placed Resolve(const VertexPath& path, const Spot& s) {
    if (s.world) return {s.position, Quaternion::Euler(0.0f, s.yaw, 0.0f)};
    Frame f = FrameAt(path, s.fromEnd ? path.length + s.along : s.along);
    Vector3 p = f.point + f.right * s.offset;
    p.y = s.height;
    return {p, Quaternion::Euler(0.0f, YawOf(f.forward) + s.yaw, 0.0f)};
}

std::optional<TrackData> ReadTrack(const json& root, const std::string& file, std::string& error) {
    Reader r(file);
    TrackData t;
    t.file = file;
    if (!root.is_object()) {
        error = file + ": expected a JSON object at the top";
        return std::nullopt;
    }
    t.theme = ReadTheme(r, root, t.balloonColors);

    const json* pathJson = r.Object(root, "path", "", true);
    if (pathJson) {
        if (auto path = ReadPath(r, *pathJson, "path", false, "xz", 0.0f)) t.path = std::move(*path);
    }
    if (r.ok() && t.path.length < 250.0f)
        r.Fail("path", "is " + std::to_string(static_cast<int>(t.path.length)) + " m long; a race needs at least 250 m");

    if (const json* road = r.Object(root, "road", "", false)) {
        t.halfWidth = r.Number(*road, "halfWidth", t.halfWidth, "road");
        t.thickness = r.Number(*road, "thickness", t.thickness, "road");
        t.textureTiling = r.Number(*road, "textureTiling", t.textureTiling, "road");
        t.ignoreLastPoints = r.Integer(*road, "ignoreLastPoints", 0, "road");
        if (r.ok() && (t.ignoreLastPoints < 0 || t.ignoreLastPoints > t.path.NumPoints() - 2))
            r.Fail("road.ignoreLastPoints", "must leave at least two path vertices");
        // Runners keep within 4.5 m of the centre line.
        if (r.ok() && std::fabs(t.halfWidth) < 4.5f) r.Fail("road.halfWidth", "must be at least 4.5 m");
    }
    if (const json* water = r.Object(root, "water", "", false)) {
        t.waterMargin = r.Number(*water, "margin", t.waterMargin, "water");
        t.waterDepth = r.Number(*water, "depth", t.waterDepth, "water");
    }

    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    t.starts = ReadSpots(r, root, "startPositions", 0.0f, true);
    if (r.ok() && t.starts.size() < 9)
        r.Fail("startPositions", std::to_string(t.starts.size()) +
                                     " entries; a track needs at least 9 (entry 8 places the start line)");
    // AI runners are put on the path by a search of its first 20 segments only.
    if (r.ok()) {
        int last = std::min(20, t.path.NumPoints() - 1);
        float reach = t.path.cumulativeLengths[static_cast<size_t>(last)];
        for (size_t i = 0; i < t.starts.size() && r.ok(); ++i) {
            const Spot& s = t.starts[i];
            if (s.world || s.fromEnd || s.along < 0.0f || s.along > reach)
                r.Fail(Index("startPositions", i), "must lie along the first " + std::to_string(static_cast<int>(reach)) +
                                                       " m of the path, where runners are placed");
            else if (std::fabs(s.offset) > 4.5f)
                r.Fail(Index("startPositions", i), "offset beyond the road (at most 4.5 m)");
        }
    }
    t.finishes = ReadSpots(r, root, "finishPositions", 0.0f, true, true);
    if (r.ok() && t.finishes.empty()) r.Fail("finishPositions", "no entries; finishers need somewhere to stand");
    if (r.ok() && t.finishes.size() < t.starts.size())
        r.Fail("finishPositions", std::to_string(t.finishes.size()) + " entries for " + std::to_string(t.starts.size()) +
                                      " runners; every finisher needs a standing place");

    t.podium.fromEnd = true;
    t.podium.along = 26.0f;
    if (auto it = root.find("podium"); it != root.end() && r.ok()) t.podium = ReadSpot(r, *it, "podium", 0.0f);
    t.balloons = ReadSpots(r, root, "balloons", 0.0f, false);
    if (r.ok() && t.balloons.size() > 8) r.Fail("balloons", "at most 8 (balloon1 to balloon8)");
    t.confetti = ReadSpots(r, root, "confetti", 6.0f, false);
    if (r.ok() && t.confetti.size() > 6) r.Fail("confetti", "at most 6 (confetti1 to confetti6)");
    t.bigTrampolines = ReadSpots(r, root, "bigTrampolines", WaterLevel, false);
    t.outObstacles = ReadSpots(r, root, "outObstacles", WaterLevel, false);
    t.scenery = ReadSpots(r, root, "scenery", WaterLevel, false);
    for (size_t i = 0; i < t.scenery.size() && r.ok(); ++i)
        if (t.scenery[i].model.empty()) r.Fail(Index("scenery", i) + ".model", "missing");

    if (const json* crowds = r.Array(root, "crowds", "", false)) {
        for (size_t i = 0; i < crowds->size() && r.ok(); ++i) {
            const json& c = (*crowds)[i];
            std::string field = Index("crowds", i);
            if (!c.is_object()) {
                r.Fail(field, "expected an object");
                break;
            }
            CrowdSpec s;
            s.from = r.Number(c, "from", s.from, field);
            s.to = r.Number(c, "to", s.to, field);
            s.offset = r.Number(c, "offset", s.offset, field);
            s.rows = r.Integer(c, "rows", s.rows, field);
            s.rowGap = r.Number(c, "rowGap", s.rowGap, field);
            s.spacing = r.Number(c, "spacing", s.spacing, field);
            if (r.ok() && (s.spacing < 0.5f || s.rows < 1 || s.rows > 6 || s.to < s.from))
                r.Fail(field, "expected from <= to, 1 to 6 rows and a spacing of at least 0.5 m");
            t.crowds.push_back(s);
        }
        if (r.ok() && t.crowds.size() > 2) r.Fail("crowds", "at most 2 (crowd1 and crowd2)");
    }
    t.dolphins = ReadFollowers(r, root, "dolphins", 2);
    t.gulls = ReadFollowers(r, root, "gulls", 4);
    t.designerItems = ReadDesignerItems(r, root);

    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Shared pictures and meshes of one track (made once per template, shared by its copies).

platform::Color32 C32(Color c) { return platform::Color32::From(c); }

platform::TexturePtr MakeRoadTexture(const track::TrackTheme& theme) { return track::PaintRoadTexture(theme.road, theme.roadStripe); }

platform::TexturePtr MakeBalloonTexture(const std::vector<Color>& colors) {
    auto tex = std::make_shared<platform::Texture>("balloon", 32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, C32(colors[static_cast<size_t>(x / 4) % colors.size()]));
    tex->Apply();
    return tex;
}

// A flat grid of size x size metres around the origin, facing up (the renderer lays its own
// dense wave grid over a sea of a few cells).
platform::MeshPtr MakeWaterMesh(float sizeX, float sizeZ, int cells) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Water";
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            mesh->vertices.push_back({(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ});
            mesh->normals.push_back(Vector3::up());
            mesh->uv.push_back({u * sizeX / 20.0f, v * sizeZ / 20.0f});
        }
    std::vector<uint32_t> tris;
    auto at = [cells](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Clockwise seen from above: facing up in this left-handed space.
            tris.insert(tris.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    mesh->SetTriangles(std::move(tris), 0);
    return mesh;
}

// A box with its top face at y = 0 (a platform the finishers and the crowds stand on).
platform::MeshPtr MakeSlabMesh(Vector3 size) {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Slab";
    float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    const Vector3 corners[8] = {{-hx, -h, -hz}, {hx, -h, -hz}, {hx, 0, -hz}, {-hx, 0, -hz},
                                {-hx, -h, hz},  {hx, -h, hz},  {hx, 0, hz},  {-hx, 0, hz}};
    // Each face: four corners, clockwise seen from outside.
    const int faces[6][4] = {{3, 7, 6, 2}, {0, 1, 5, 4}, {0, 3, 2, 1}, {5, 6, 7, 4}, {4, 7, 3, 0}, {1, 2, 6, 5}};
    std::vector<uint32_t> tris;
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh->vertices.push_back(corners[f[k]]);
            mesh->uv.push_back({k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetTriangles(std::move(tris), 0);
    mesh->RecalculateNormals();
    return mesh;
}

struct TrackAssets {
    TrackData data;
    platform::TexturePtr roadTexture;
    platform::TexturePtr balloonTexture;
    platform::MeshPtr waterMesh;
    Vector3 waterCenter;
    Vector3 waterSize;
    platform::MeshPtr plazaMesh;
    platform::MeshPtr standMesh;
};

// ---------------------------------------------------------------------------------------------
// Building a copy.

GameObject* Child(platform::Scene& s, const std::string& name, GameObject* parent, int layer = 0) {
    GameObject* o = s.CreateGameObject(name, parent);
    o->layer = layer;
    return o;
}

platform::ModelRenderer* Model(GameObject& o, const std::string& kind, Color tint = Color::white(), int variant = 0) {
    auto* m = o.AddComponent<platform::ModelRenderer>();
    m->model = kind;
    m->tint = tint;
    m->variant = variant;
    return m;
}

// An upright child carrying a model, for parents the level builder lays flat or lowers.
GameObject* ModelChild(platform::Scene& s, GameObject* parent, const std::string& name, const std::string& kind,
                       Vector3 localPosition, Vector3 localEuler = {}) {
    GameObject* o = Child(s, name, parent);
    o->transform().SetLocalPosition(localPosition);
    o->transform().SetLocalEulerAngles(localEuler);
    Model(*o, kind);
    return o;
}

platform::BoxCollider* Box(GameObject& o, Vector3 size, Vector3 center, bool trigger) {
    auto* b = o.AddComponent<platform::BoxCollider>(size, center);
    b->SetIsTrigger(trigger);
    return b;
}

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
    o.transform().SetEulerAngles({eulerX, o.transform().EulerAngles().y, 0.0f});
}

void SetSpot(GameObject& o, const VertexPath& path, const Spot& s) {
    Placed p = Resolve(path, s);
    o.transform().SetPositionAndRotation(p.position, p.rotation);
    if (!(s.scale == Vector3::one())) o.transform().SetLocalScale(s.scale);
}

GameObject* BuildTrack(platform::Scene& s, const TrackAssets& a, int trackID, const TrackTemplateOptions& opt) {
    const TrackData& d = a.data;
    const VertexPath& path = d.path;
    const float L = path.length;

    GameObject* root = s.CreateGameObject("Track " + std::to_string(trackID) + " " + d.theme.name);
    auto* trackComp = root->AddComponent<track::Track>();
    trackComp->trackID = trackID;
    trackComp->theme = d.theme;
    trackComp->designerItems = d.designerItems;
    trackComp->balloonTexture = a.balloonTexture;
    // The renderer takes sky, fog and sea colours from the live track's environment.
    auto* environment = root->AddComponent<platform::Environment>();
    environment->skyTop = d.theme.skyTop;
    environment->skyHorizon = d.theme.skyHorizon;
    environment->fogColor = d.theme.fog;
    environment->fogStart = d.theme.fogStart;
    environment->fogEnd = d.theme.fogEnd;
    environment->waterShallow = d.theme.water;
    environment->waterDeep = d.theme.waterDeep;
    // And its sun: the theme's light colour and ambient, from high in the south-west.
    GameObject* sun = Child(s, "Sun", root);
    sun->transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<platform::Light>();
    light->color = d.theme.sunlight;
    light->ambient = d.theme.ambient;

    // The path and the road builder under it.
    GameObject* pathObject = Child(s, "Path", root);
    pathObject->tag = "Path";
    auto* trackPath = pathObject->AddComponent<track::TrackPath>();
    trackPath->SetVertexPath(path);
    trackComp->trackPathway = trackPath;
    GameObject* builder = Child(s, "Road Mesh Builder", pathObject);
    auto* road = builder->AddComponent<track::RoadMeshCreator>();
    road->roadWidth = d.halfWidth;
    road->thickness = d.thickness;
    road->textureTiling = d.textureTiling;
    road->ignoreLastPoints = d.ignoreLastPoints;
    road->roadMaterial = platform::Material::Make("Road", Color::white());
    road->roadMaterial->mainTexture = a.roadTexture;
    road->undersideMaterial = platform::Material::Make("Road Underside", d.theme.underside);

    // Water: a trigger box under and around everything, its surface drawn with waves.
    GameObject* water = Child(s, "Water", root, LayerWater);
    water->transform().SetPosition(a.waterCenter);
    Box(*water, a.waterSize, {0.0f, -a.waterSize.y * 0.5f, 0.0f}, true);
    water->AddComponent<platform::MeshFilter>()->mesh = a.waterMesh;
    auto* waterRenderer = water->AddComponent<platform::MeshRenderer>();
    auto waterMaterial = platform::Material::Make("Water", d.theme.water, platform::ShaderKind::Water);
    waterMaterial->smoothness = 0.8f;
    waterRenderer->SetMaterial(waterMaterial);
    waterRenderer->isStatic = true;
    trackComp->water = water;

    // Start and finish spots.
    GameObject* starts = Child(s, "Start Positions", root);
    for (size_t i = 0; i < d.starts.size(); ++i) {
        GameObject* o = Child(s, "Start " + std::to_string(i), starts);
        SetSpot(*o, path, d.starts[i]);
        trackComp->startPositions.push_back(o);
    }
    GameObject* finishes = Child(s, "Finish Positions", root);
    for (size_t i = 0; i < d.finishes.size(); ++i) {
        GameObject* o = Child(s, "Finish " + std::to_string(i + 1), finishes);
        SetSpot(*o, path, d.finishes[i]);
        trackComp->finishPositions.push_back(o);
    }

    // Start line (laid flat by the level builder: Euler X 90) with its gate, and the start cover.
    GameObject* startLine = Child(s, "Start Line", root);
    GameObject* startUpright = ModelChild(s, startLine, "Start Line Model", "startLine", {}, {-90.0f, 0.0f, 0.0f});
    ModelChild(s, startUpright, "Start Gate", "startGate", {});
    float startDistance = trackPath->GetClosestPointAndDistanceOnPath(trackComp->startPositions[8]->transform().Position()).distance;
    PlaceOnPath(*startLine, *trackPath, startDistance + 2.0f, 0.03f, 90.0f);
    trackComp->startLine = startLine;
    GameObject* startCover = Child(s, "Start Cover", root);
    ModelChild(s, startCover, "Start Cover Model", "startCover", {0.0f, 2.51f, 0.0f});
    PlaceOnPath(*startCover, *trackPath, 0.5f, -2.51f);
    trackComp->startCover = startCover;

    // Finish line: lowered to -2.49 by the level builder, so its parts sit 2.49 up.
    const float up = 2.49f;
    GameObject* finishLine = Child(s, "Finish Line", root);
    ModelChild(s, finishLine, "Finish Gate", "finishGate", {0.0f, up, 0.0f});
    ModelChild(s, finishLine, "Finish Stripe", "finishLine", {0.0f, up + 0.02f, 0.0f});
    GameObject* finishTrigger = Child(s, "Finish Trigger", finishLine, LayerFinishLine);
    Box(*finishTrigger, {2.0f * d.halfWidth + 4.0f, 10.0f, 1.0f}, {0.0f, up + 3.0f, 0.0f}, true);
    GameObject* finishMarker = Child(s, "Finish Marker", finishLine, LayerTrackMarker);
    finishMarker->AddComponent<track::TrackMarker>()->myPointIndex = path.NumPoints() - 1;
    Box(*finishMarker, {2.0f * d.halfWidth, 2.0f, 2.0f}, {0.0f, up + 0.5f, 0.0f}, true);
    GameObject* lineConfetti = Child(s, "Finish Line Confetti", finishLine);
    lineConfetti->transform().SetLocalPosition({0.0f, up + 8.0f, 0.0f});
    Confetti(*lineConfetti, false);
    lineConfetti->SetActive(false);
    PlaceOnPath(*finishLine, *trackPath, L - 1.0f, -up);
    trackComp->finishLine = finishLine;
    trackComp->finishLineConfetti = lineConfetti;

    GameObject* sensor = Child(s, "Finish Sensor Box", root, LayerFinishSensor);
    Box(*sensor, {2.0f * d.halfWidth + 4.0f, 6.0f, 2.0f}, {0.0f, 1.5f, 0.0f}, true);
    PlaceOnPath(*sensor, *trackPath, L - 100.0f, 0.5f);
    trackComp->finishSensorBox = sensor;

    // The finish area beyond the path's end: a plaza (runners may land on it), the podium board.
    Frame end = FrameAt(path, L);
    GameObject* plaza = Child(s, "Finish Plaza", root, LayerRoad);
    plaza->transform().SetPositionAndRotation(end.point + end.forward * 22.0f,
                                              Quaternion::Euler(0.0f, YawOf(end.forward), 0.0f));
    plaza->AddComponent<platform::MeshFilter>()->mesh = a.plazaMesh;
    auto* plazaRenderer = plaza->AddComponent<platform::MeshRenderer>();
    plazaRenderer->SetMaterial(platform::Material::Make("Finish Plaza", d.theme.road));
    plazaRenderer->isStatic = true;
    Box(*plaza, {34.0f, 2.0f, 44.0f}, {0.0f, -1.0f, 0.0f}, false);

    // The podium board faces the finishers: its +Z looks along the road, so its labels read
    // from the finish line. Columns: second, first, third.
    GameObject* podium = Child(s, "Podium", root);
    SetSpot(*podium, path, d.podium);
    Model(*podium, "podium");
    const float columnX[3] = {0.0f, -3.2f, 3.2f};
    const float columnY[3] = {5.6f, 4.8f, 4.4f};
    platform::Ref<platform::TextRenderer>* names[3] = {&trackComp->firstName, &trackComp->secondName, &trackComp->thirdName};
    platform::Ref<platform::SpriteRenderer>* flags[3] = {&trackComp->flag1, &trackComp->flag2, &trackComp->flag3};
    for (int k = 0; k < 3; ++k) {
        GameObject* label = Child(s, "Name " + std::to_string(k + 1), podium);
        label->transform().SetLocalPosition({columnX[k], columnY[k], -0.3f});
        auto* text = label->AddComponent<platform::TextRenderer>();
        text->characterSize = 0.6f;
        *names[k] = text;
        GameObject* flag = Child(s, "Flag " + std::to_string(k + 1), podium);
        flag->transform().SetLocalPosition({columnX[k], columnY[k] + 1.1f, -0.3f});
        auto* sprite = flag->AddComponent<platform::SpriteRenderer>();
        sprite->faceCamera = false;
        sprite->size = {1.5f, 1.0f};
        *flags[k] = sprite;
    }

    // Confetti around the finish, switched on together at the player's finish.
    platform::Ref<GameObject>* confettiSlots[6] = {&trackComp->confetti1, &trackComp->confetti2, &trackComp->confetti3,
                                                  &trackComp->confetti4, &trackComp->confetti5, &trackComp->confetti6};
    GameObject* confettiGroup = Child(s, "Confetti", root);
    for (size_t i = 0; i < d.confetti.size(); ++i) {
        GameObject* o = Child(s, "Confetti " + std::to_string(i + 1), confettiGroup);
        SetSpot(*o, path, d.confetti[i]);
        Confetti(*o, true);
        o->SetActive(false);
        *confettiSlots[i] = o;
    }

    // Balloons stand on the road before the finish; runners pop them (layer 17).
    platform::Ref<GameObject>* balloonSlots[8] = {&trackComp->balloon1, &trackComp->balloon2, &trackComp->balloon3,
                                                 &trackComp->balloon4, &trackComp->balloon5, &trackComp->balloon6,
                                                 &trackComp->balloon7, &trackComp->balloon8};
    GameObject* balloons = Child(s, "Balloons", root);
    for (size_t i = 0; i < d.balloons.size(); ++i) {
        GameObject* b = Child(s, "Balloon " + std::to_string(i + 1), balloons, LayerBalloon);
        SetSpot(*b, path, d.balloons[i]);
        auto* sphere = b->AddComponent<platform::SphereCollider>(1.3f, Vector3{0.0f, 2.0f, 0.0f});
        sphere->SetIsTrigger(true);
        BalloonParts parts;
        parts.mainBalloon = ModelChild(s, b, "Main Balloon", "balloon", {0.0f, 2.4f, 0.0f});
        parts.tipBalloon = ModelChild(s, b, "Tip Balloon", "balloon", {0.0f, 1.25f, 0.0f});
        parts.lineBalloon = ModelChild(s, b, "Line Balloon", "balloon", {0.0f, 0.6f, 0.0f});
        // Variants: 0 the body, 1 the knot at its tip, 2 the string down to the road.
        auto* mainModel = parts.mainBalloon->GetComponent<platform::ModelRenderer>();
        mainModel->material = opt.balloonMainMaterial;
        auto* tipModel = parts.tipBalloon->GetComponent<platform::ModelRenderer>();
        tipModel->variant = 1;
        tipModel->material = opt.balloonTipMaterial;
        parts.lineBalloon->GetComponent<platform::ModelRenderer>()->variant = 2;
        parts.particleExplosion = Child(s, "Balloon Burst", b);
        parts.particleExplosion->transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
        auto* burst = parts.particleExplosion->AddComponent<platform::ParticleSystem>();
        burst->effect = "pickupBurst";
        burst->startColor = d.balloonColors[i % d.balloonColors.size()];
        burst->playOnAwake = true;
        burst->burst = 40;
        burst->duration = 0.3f;
        parts.particleExplosion->SetActive(false);
        if (opt.hooks.balloon) opt.hooks.balloon(*b, parts);
        *balloonSlots[i] = b;
    }

    // Crowds along the last stretch, facing the road, on their stands.
    platform::Ref<GameObject>* crowdSlots[2] = {&trackComp->crowd1, &trackComp->crowd2};
    for (size_t c = 0; c < 2; ++c) {
        GameObject* crowd = Child(s, "Crowd " + std::to_string(c + 1), root);
        *crowdSlots[c] = crowd;
        if (c >= d.crowds.size()) continue;
        const CrowdSpec& spec = d.crowds[c];
        float side = spec.offset >= 0.0f ? 1.0f : -1.0f;
        float mid = (spec.from + spec.to) * 0.5f;
        float depth = static_cast<float>(spec.rows) * spec.rowGap + 2.0f;
        Frame f = FrameAt(path, L + mid);
        GameObject* stand = Child(s, "Stand", crowd);
        Vector3 standPos = f.point + f.right * (spec.offset + side * (depth * 0.5f - 1.0f));
        stand->transform().SetPositionAndRotation({standPos.x, 0.3f, standPos.z},
                                                  Quaternion::Euler(0.0f, YawOf(f.forward), 0.0f));
        stand->transform().SetLocalScale({depth, 1.0f, spec.to - spec.from + 4.0f});
        stand->AddComponent<platform::MeshFilter>()->mesh = a.standMesh;
        auto* standRenderer = stand->AddComponent<platform::MeshRenderer>();
        standRenderer->SetMaterial(platform::Material::Make("Stand", d.theme.underside));
        standRenderer->isStatic = true;
        int index = 0;
        for (int row = 0; row < spec.rows; ++row)
            for (float e = spec.from; e <= spec.to + 1e-3f; e += spec.spacing) {
                Frame g = FrameAt(path, L + e);
                float across = spec.offset + side * static_cast<float>(row) * spec.rowGap;
                Vector3 p = g.point + g.right * across;
                GameObject* person = Child(s, "Spectator " + std::to_string(index), crowd);
                person->transform().SetPositionAndRotation({p.x, 0.3f + 0.35f * static_cast<float>(row), p.z},
                                                           Quaternion::Euler(0.0f, YawOf(g.forward) - 90.0f * side, 0.0f));
                Model(*person, "spectator", Color::white(), index % 4);
                if (opt.hooks.spectator) opt.hooks.spectator(*person, index);
                ++index;
            }
    }

    // Big trampolines on the water (layer 10); the props side gives them their bounce.
    GameObject* bigs = Child(s, "Big Trampolines", root);
    for (size_t i = 0; i < d.bigTrampolines.size(); ++i) {
        GameObject* t = Child(s, "Big Trampoline " + std::to_string(i + 1), bigs, LayerBigTrampoline);
        SetSpot(*t, path, d.bigTrampolines[i]);
        Box(*t, {10.0f, 4.0f, 10.0f}, {0.0f, 2.0f, 0.0f}, true);  // from the water surface up
        ModelChild(s, t, "Mesh", "bigTrampoline", {});
        if (opt.hooks.bigTrampoline) opt.hooks.bigTrampoline(*t);
    }

    // Rocks beside the road that end the race of a runner flying into them (layer 20).
    GameObject* outs = Child(s, "Race-Ending Rocks", root);
    for (size_t i = 0; i < d.outObstacles.size(); ++i) {
        const Spot& spot = d.outObstacles[i];
        GameObject* o = Child(s, "Rock " + std::to_string(i + 1), outs, LayerOut);
        Spot unscaled = spot;
        unscaled.scale = Vector3::one();
        SetSpot(*o, path, unscaled);
        Box(*o, spot.size, {0.0f, spot.size.y * 0.5f, 0.0f}, false);
        GameObject* m = ModelChild(s, o, "Mesh", spot.model.empty() ? "waterRock" : spot.model, {});
        m->transform().SetLocalScale(spot.size);
        m->GetComponent<platform::ModelRenderer>()->tint = spot.tint;
    }

    // Scenery: models only.
    GameObject* scenery = Child(s, "Scenery", root);
    for (size_t i = 0; i < d.scenery.size(); ++i) {
        const Spot& spot = d.scenery[i];
        GameObject* o = Child(s, spot.model + " " + std::to_string(i + 1), scenery);
        SetSpot(*o, path, spot);
        auto* m = Model(*o, spot.model, spot.tint, spot.variant);
        m->castShadows = false;
    }

    // Dolphins and gulls on their own paths.
    for (size_t g = 0; g < d.dolphins.size(); ++g) {
        const FollowerSpec& spec = d.dolphins[g];
        GameObject* group = Child(s, "Dolphins " + std::to_string(g + 1), root);
        GameObject* pathHolder = Child(s, "Dolphin Path", group);
        auto* dolphinPath = pathHolder->AddComponent<track::TrackPath>();
        dolphinPath->SetVertexPath(spec.path);
        for (int k = 0; k < spec.count; ++k) {
            GameObject* dolphin = Child(s, "Dolphin " + std::to_string(k + 1), group);
            dolphin->transform().SetPositionAndRotation(dolphinPath->PointAtDistance(0.0f),
                                                        dolphinPath->RotationAtDistance(0.0f));
            Model(*dolphin, "dolphin", Color::white(), k % 2);
            auto* body = dolphin->AddComponent<platform::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            GameObject* nose = Child(s, "Nose", dolphin);
            nose->transform().SetLocalPosition({0.0f, 0.0f, 1.3f});
            auto* noseTrigger = nose->AddComponent<platform::SphereCollider>(0.5f);
            noseTrigger->SetIsTrigger(true);
            GameObject* splash = Child(s, "Dolphin Splash " + std::to_string(k + 1), group);
            auto* ps = splash->AddComponent<platform::ParticleSystem>();
            ps->effect = "splash";
            ps->playOnAwake = true;
            ps->burst = 30;
            ps->duration = 0.4f;
            splash->SetActive(false);
            PathFollower follower{dolphinPath, spec.end, spec.speed, false, nose, splash};
            if (opt.hooks.dolphin) opt.hooks.dolphin(*dolphin, follower);
        }
    }
    for (size_t g = 0; g < d.gulls.size(); ++g) {
        const FollowerSpec& spec = d.gulls[g];
        GameObject* group = Child(s, "Gulls " + std::to_string(g + 1), root);
        GameObject* pathHolder = Child(s, "Gull Path", group);
        auto* gullPath = pathHolder->AddComponent<track::TrackPath>();
        gullPath->SetVertexPath(spec.path);
        GameObject* leader = Child(s, "Gull Leader", group);
        leader->transform().SetPositionAndRotation(gullPath->PointAtDistance(0.0f), gullPath->RotationAtDistance(0.0f));
        Model(*leader, "gull");
        if (opt.hooks.gull) opt.hooks.gull(*leader, PathFollower{gullPath, spec.end, spec.speed, true, nullptr, nullptr});
        for (int k = 1; k < spec.count; ++k) {
            GameObject* gull = Child(s, "Gull " + std::to_string(k), leader);
            // A loose V behind the leader.
            float side = k % 2 == 1 ? 1.0f : -1.0f;
            float rank = static_cast<float>((k + 1) / 2);
            gull->transform().SetLocalPosition({side * 2.5f * rank, 0.6f * rank * ((k % 3) - 1.0f), -2.5f * rank});
            Model(*gull, "gull", Color::white(), k % 3);
            if (opt.hooks.gull) opt.hooks.gull(*gull, PathFollower{gullPath, spec.end, spec.speed, false, nullptr, nullptr});
        }
    }
    return root;
}

std::shared_ptr<TrackAssets> MakeAssets(TrackData data) {
    auto a = std::make_shared<TrackAssets>();
    a->data = std::move(data);
    const TrackData& d = a->data;
    a->roadTexture = MakeRoadTexture(d.theme);
    a->balloonTexture = MakeBalloonTexture(d.balloonColors);
    // Water reaches `waterMargin` beyond everything on the path.
    Vector3 lo = d.path.vertices[0], hi = lo;
    for (Vector3 v : d.path.vertices) {
        lo = {std::min(lo.x, v.x), 0.0f, std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), 0.0f, std::max(hi.z, v.z)};
    }
    float m = std::max(d.waterMargin, 60.0f);
    a->waterSize = {hi.x - lo.x + 2.0f * m, std::max(d.waterDepth, 5.0f), hi.z - lo.z + 2.0f * m};
    a->waterCenter = {(lo.x + hi.x) * 0.5f, WaterLevel, (lo.z + hi.z) * 0.5f};
    a->waterMesh = MakeWaterMesh(a->waterSize.x, a->waterSize.z, 2);
    a->plazaMesh = MakeSlabMesh({34.0f, 2.0f, 44.0f});
    a->standMesh = MakeSlabMesh({1.0f, 2.2f, 1.0f});
    return a;
}

}  // namespace

std::optional<platform::Template> ParseTrackTemplate(const std::string& text, const std::string& name, int trackID,
                                                     const TrackTemplateOptions& options, std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = name + ": not valid JSON";
        return std::nullopt;
    }
    auto data = ReadTrack(root, name, error);
    if (!data) return std::nullopt;
    std::shared_ptr<const TrackAssets> assets = MakeAssets(std::move(*data));
    platform::Template t;
    t.name = "Track " + std::to_string(trackID) + " " + assets->data.theme.name;
    t.build = [assets, trackID, options](platform::Scene& s) { return BuildTrack(s, *assets, trackID, options); };
    return t;
}

std::optional<platform::Template> LoadTrackTemplate(const std::string& file, int trackID,
                                                    const TrackTemplateOptions& options, std::string& error) {
    std::optional<std::string> text = platform::DataFiles::Read(file);
    if (!text) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return ParseTrackTemplate(*text, file, trackID, options, error);
}

TrackLoadResult LoadTrackTemplates(const std::string& directory, const TrackTemplateOptions& options) {
    TrackLoadResult result;
    std::vector<std::string> files;
    std::string listError;
    std::optional<std::vector<std::string>> names = platform::DataFiles::List(directory, listError);
    if (!names) {
        result.errors.push_back("cannot list the track folder: " + listError);
        platform::Log::Error(result.errors.back());
        return result;
    }
    for (const std::string& name : *names)
        if (std::filesystem::path(name).extension() == ".json") files.push_back((std::filesystem::path(directory) / name).string());
    for (const std::string& file : files) {
        std::string error;
        // Track IDs follow the usable templates, so template i always serves trackLevelActual i + 1.
        int trackID = static_cast<int>(result.templates.size()) + 1;
        if (auto t = LoadTrackTemplate(file, trackID, options, error)) {
            result.templates.push_back(std::move(*t));
            result.files.push_back(file);
        } else {
            platform::Log::Error("Track rejected: " + error);
            result.errors.push_back(error);
        }
    }
    return result;
}

}  // namespace scene
