/*
 * Turns the JSON text of one track into a checked TrackDef, or into an error text when something
 * in it can't be accepted. ReadTrackDef parses the text, then hands one shared JsonReader to a
 * reader for each section; once that reader has a failure, loops stop and later sections are
 * skipped. Helpers may therefore return half-filled values, which count only while ok() holds.
 * Order matters: the road and the starts are checked against the sampled path, and the finishes
 * against the number of starts.
 */
#include "scene/TrackFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/path/BezierPath.h"
#include "platform/services/DataFiles.h"
#include "scene/JsonReader.h"
#include "scene/TrackTemplates.h"
#include "track/Lane.h"

namespace scene {
namespace {

using nlohmann::json;
using platform::Color;
using platform::Vector3;
using platform::VertexPath;
namespace limits = TrackLimits;

// A length as a message gives it: "4.5 m".
std::string Metres(float v) {
    // Default stream formatting drops trailing zeros, so 4.5f gives "4.5 m", where std::to_string
    // would give "4.500000 m".
    std::ostringstream out;
    out << v << " m";
    return out.str();
}

// Used for world coordinates and also for distances along and across the path, which may be
// negative.
constexpr Range kWorld{-limits::worldExtent, limits::worldExtent};
constexpr Range kHeight{-limits::heightExtent, limits::heightExtent};
constexpr Range kAngle{-720.0, 720.0};
// The lower bound is above zero, so a flat, vanished or mirrored object can't be asked for.
constexpr Range kScale{0.01, 1000.0};
constexpr Range kVariant{0.0, 1000.0};

// The prop templates a track's placed items may name (the scene's prop templates build them).
constexpr const char* kItemTemplates[] = {"obstacle", "obstacleMoving", "wall", "wallMoving", "trampoline", "powerup"};

// Joins the names with quotes and commas for an error message: the first gets only an opening
// quote, each later one a comma and a space before it, as in "obstacle", "obstacleMoving".
std::string ItemTemplateList() {
    std::string list;
    for (const char* name : kItemTemplates) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

// A placement object, or a compact [along, offset] pair (`pairFromEnd`: along counts from the end).
SpotDef ReadSpot(JsonReader& r, const json& j, const std::string& field, float defaultHeight, bool pairFromEnd = false) {
    SpotDef s;
    s.height = defaultHeight;
    if (j.is_array()) {
        if (j.size() != 2) {
            r.Fail(field, "expected [distance, offset]");
            return s;
        }
        // Only the compact form takes its direction from the caller: with pairFromEnd, [12, 3]
        // means along 12 from the end and offset 3. Height stays at defaultHeight, and yaw, scale
        // and the rest keep their defaults.
        s.fromEnd = pairFromEnd;
        s.along = r.NumberValue(j[0], JsonReader::Index(field, 0), kWorld, 0.0f);
        s.offset = r.NumberValue(j[1], JsonReader::Index(field, 1), kWorld, 0.0f);
        return s;
    }
    if (!j.is_object()) {
        r.Fail(field, "expected an object or [distance, offset]");
        return s;
    }
    // The three ways to place a thing exclude each other. Adding the flags catches both mistakes
    // at once: {"d": 5, "e": 3} sums to 2 and an object with none of them to 0, and both are
    // refused.
    bool hasD = j.contains("d"), hasE = j.contains("e"), hasPos = j.contains("pos");
    if (static_cast<int>(hasD) + static_cast<int>(hasE) + static_cast<int>(hasPos) != 1) {
        r.Fail(field, "give exactly one of \"d\" (distance along the path), \"e\" (from its end) or \"pos\"");
        return s;
    }
    // Read before the position, because a world "pos" is read with this height as its fallback.
    s.height = r.Number(j, "h", defaultHeight, field, kHeight);
    if (hasPos) {
        s.world = true;
        s.position = r.Vec(j["pos"], field + ".pos", kWorld, s.height);
        // The call above holds the vector to the world range of 10000 m, so the tighter limit on
        // height needs its own test.
        if (s.position.y < kHeight.min || s.position.y > kHeight.max) r.Fail(field + ".pos", "height beyond 1000 m");
    } else {
        s.fromEnd = hasE;
        s.along = r.Number(j, hasE ? "e" : "d", 0.0f, field, kWorld);
        s.offset = r.Number(j, "o", 0.0f, field, kWorld);
    }
    s.yaw = r.Number(j, "yaw", 0.0f, field, kAngle);
    if (auto it = j.find("scale"); it != j.end()) {
        // A single number scales all three axes alike: 2 becomes {2, 2, 2}. Otherwise a vector
        // gives each axis its own factor.
        if (it->is_number()) {
            float k = r.NumberValue(*it, field + ".scale", kScale, 1.0f);
            s.scale = {k, k, k};
        } else {
            s.scale = r.Vec3(*it, field + ".scale", kScale);
        }
    }
    if (auto it = j.find("size"); it != j.end()) s.size = r.Vec3(*it, field + ".size", kScale);
    // An empty model is accepted here, since most kinds of spot don't need one; ReadDecorations
    // insists on it for scenery.
    s.model = r.String(j, "model", "", field);
    s.tint = r.ColorValue(j, "tint", Color::white(), field);
    s.variant = r.Integer(j, "variant", 0, field, kVariant);
    return s;
}

// Reads a whole list of spots. An absent optional list gives an empty result, and the loop ends at
// the first bad entry, so the result may then be short and its last element unfinished.
std::vector<SpotDef> ReadSpots(JsonReader& r, const json& root, const char* key, float defaultHeight, bool required,
                               size_t maxCount, bool pairFromEnd = false) {
    std::vector<SpotDef> out;
    const json* list = r.Array(root, key, "", required, maxCount);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i)
        out.push_back(ReadSpot(r, (*list)[i], JsonReader::Index(key, i), defaultHeight, pairFromEnd));
    return out;
}

platform::EndOfPathMode ReadEndMode(JsonReader& r, const json& j, const std::string& field) {
    std::string mode = r.String(j, "end", "loop", field);
    if (mode == "loop") return platform::EndOfPathMode::Loop;
    if (mode == "reverse") return platform::EndOfPathMode::Reverse;
    if (mode == "stop") return platform::EndOfPathMode::Stop;
    // The caller still needs a value after a failure; Loop is just a placeholder, as the
    // definition is dropped once ok() is false.
    r.Fail(field + ".end", "expected \"loop\", \"reverse\" or \"stop\"");
    return platform::EndOfPathMode::Loop;
}

// One anchor: [x, z], [x, y, z] or {"p": [...], "in": [dx, dy, dz], "out": [...], "angle": a}.
platform::BezierAnchor ReadAnchor(JsonReader& r, const json& a, const std::string& name, float bank) {
    platform::BezierAnchor anchor;
    // Set before the form of the anchor is known, so plain [x, z] and [x, y, z] anchors get the
    // banking too; the object form may replace it with "angle".
    anchor.angle = bank;
    if (!a.is_object()) {
        anchor.position = r.Vec(a, name, kWorld);
    } else if (!a.contains("p")) {
        r.Fail(name + ".p", "missing");
    } else {
        anchor.position = r.Vec(a["p"], name + ".p", kWorld);
        anchor.angle = r.Number(a, "angle", bank, name, kAngle);
        bool hasIn = a.contains("in"), hasOut = a.contains("out");
        if (hasIn != hasOut) r.Fail(name, "give both \"in\" and \"out\" controls, or neither");
        if (hasIn && hasOut) {
            anchor.autoControls = false;
            // Controls are given as offsets from the anchor, not as world points: an anchor at
            // (10, 0, 5) with "out" [0, 0, 3] has its outgoing control at (10, 0, 8).
            anchor.controlIn = anchor.position + r.Vec(a["in"], name + ".in", kWorld);
            anchor.controlOut = anchor.position + r.Vec(a["out"], name + ".out", kWorld);
        }
    }
    // With no controls in the file, both start on the anchor itself, and autoControls stays set to
    // mark them as not given.
    if (anchor.autoControls) anchor.controlIn = anchor.controlOut = anchor.position;
    return anchor;
}

// No curve is longer than the polygon of its control points: checked before the path is
// sampled, so a mistyped anchor costs nothing.
double ControlPolygonLength(const platform::BezierPath& bezier) {
    // Each segment has four control points, so three sides are added per segment. Points on a line
    // at 0, 1, 3 and 4 m give 1 + 2 + 1 = 4 m. The sum is kept in double because a path may have
    // many segments.
    double length = 0.0;
    for (int i = 0; i < bezier.NumSegments(); ++i) {
        auto p = bezier.SegmentPoints(i);
        for (int k = 0; k < 3; ++k) length += (p[static_cast<size_t>(k) + 1] - p[static_cast<size_t>(k)]).magnitude();
    }
    return length;
}

// A Bezier path sampled into vertices. `bank` is the banking of anchors that give none
// (scenery paths stand their riders upright with 90).
std::optional<VertexPath> ReadPath(JsonReader& r, const json& j, const std::string& field, bool defaultClosed,
                                   const char* defaultSpace, float bank) {
    std::string spaceName = r.String(j, "space", defaultSpace, field);
    platform::PathSpace space = platform::PathSpace::XZ;
    if (spaceName == "xyz") space = platform::PathSpace::XYZ;
    else if (spaceName != "xz") r.Fail(field + ".space", "expected \"xz\" or \"xyz\"");
    bool closed = r.Bool(j, "closed", defaultClosed, field);
    float spacing = r.Number(j, "spacing", 1.0f, field, {0.1, 10.0});
    float autoLength = r.Number(j, "autoControlLength", 0.35f, field, {0.0, 1.0});
    const json* anchors = r.Array(j, "anchors", field, true, limits::maxAnchors);
    // Has to come before anchors is dereferenced below; the list is requested as required, so its
    // absence counts as a failure.
    if (!r.ok()) return std::nullopt;
    if (anchors->size() < 2) {
        r.Fail(field + ".anchors", "a path needs at least two anchors");
        return std::nullopt;
    }
    std::vector<platform::BezierAnchor> list;
    for (size_t i = 0; i < anchors->size() && r.ok(); ++i)
        list.push_back(ReadAnchor(r, (*anchors)[i], JsonReader::Index(field + ".anchors", i), bank));
    // A failed anchor is only partly filled, so none of the list may go on to the Bezier path.
    if (!r.ok()) return std::nullopt;
    platform::BezierPath bezier(std::move(list), closed, space);
    // Set before the length is measured and the path sampled, so that both work on the same curve.
    bezier.SetAutoControlLength(autoLength);
    if (ControlPolygonLength(bezier) > limits::maxPathLength) {
        r.Fail(field + ".anchors", "the path would be longer than 20 km");
        return std::nullopt;
    }
    VertexPath path(bezier, spacing);
    // Anchors that all lie on one point pass the length limit above and are caught here. The test
    // is written as !(length > 0) rather than length <= 0 so that a NaN length is refused as well.
    if (path.NumPoints() < 2 || !(path.length > 0.0f)) {
        r.Fail(field + ".anchors", "the anchors make a path of no length");
        return std::nullopt;
    }
    return path;
}

// Reads groups that move along their own paths. Unlike the road, such a path is closed, in xyz
// space and banked by 90 unless the file says otherwise. A break leaves the failure in the reader
// and returns the groups read so far.
std::vector<FollowerDef> ReadFollowers(JsonReader& r, const json& root, const char* key, int defaultCount) {
    std::vector<FollowerDef> out;
    const json* list = r.Array(root, key, "", false, limits::maxFollowerGroups);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        const json& g = (*list)[i];
        std::string field = JsonReader::Index(key, i);
        if (!g.is_object()) {
            r.Fail(field, "expected an object");
            break;
        }
        FollowerDef f;
        const json* p = r.Object(g, "path", field, true);
        if (!p) break;
        auto path = ReadPath(r, *p, field + ".path", true, "xyz", 90.0f);
        if (!path) break;
        // Dolphins and gulls start at a random distance up to 10 m before the end.
        if (path->length <= 10.0f) r.Fail(field + ".path", "must be longer than 10 m");
        // The move leaves the local path without its contents, so the length test has to stand
        // before it. A path that is too short is still stored, but the loop then ends and the
        // definition is discarded.
        f.path = std::move(*path);
        f.count = r.Integer(g, "count", defaultCount, field, {1, 50});
        f.speed = r.Number(g, "speed", f.speed, field, {0.0, 100.0});
        f.end = ReadEndMode(r, g, field);
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<track::DesignerItem> ReadDesignerItems(JsonReader& r, const json& root) {
    std::vector<track::DesignerItem> out;
    const json* list = r.Array(root, "obstacles", "", false, limits::maxDesignerItems);
    if (!list) return out;
    for (size_t i = 0; i < list->size() && r.ok(); ++i) {
        const json& o = (*list)[i];
        std::string field = JsonReader::Index("obstacles", i);
        if (!o.is_object()) {
            r.Fail(field, "expected an object");
            break;
        }
        track::DesignerItem item;
        item.templateName = r.String(o, "template", "", field);
        // The ok() tests keep a failure already found while reading the field from being followed
        // by a second complaint about an empty or unknown name.
        if (r.ok() && item.templateName.empty()) r.Fail(field + ".template", "missing");
        else if (r.ok() && !std::count(std::begin(kItemTemplates), std::end(kItemTemplates), item.templateName))
            r.Fail(field + ".template", "unknown kind \"" + item.templateName + "\"; expected " + ItemTemplateList());
        item.distance = r.Number(o, "distance", 0.0f, field, kWorld);
        item.offset = r.Number(o, "offset", 0.0f, field, kWorld);
        item.height = r.Number(o, "height", 0.0f, field, kHeight);
        // A world position doesn't replace the distance, offset and height read above; all are
        // stored, and hasPosition tells whether the file gave a position.
        if (o.contains("position")) {
            item.hasPosition = true;
            item.position = r.Vec3(o["position"], field + ".position", kWorld);
        }
        // Rotation and scale are touched only when present, so an item without them keeps the
        // defaults of DesignerItem.
        if (o.contains("rotation")) item.eulerAngles = r.Vec3(o["rotation"], field + ".rotation", kAngle);
        if (o.contains("scale")) item.scale = r.Vec3(o["scale"], field + ".scale", kScale);
        out.push_back(item);
    }
    return out;
}

track::TrackTheme ReadTheme(JsonReader& r, const json& root, std::vector<Color>& balloonColors) {
    track::TrackTheme t;
    t.name = r.String(root, "name", "", "");
    const json* j = r.Object(root, "theme", "", false);
    // Filled before the early return below, so a track without a theme still has two balloon
    // colours.
    balloonColors = {Color::Hex(0xff4d4d), Color::white()};
    if (!j) return t;
    const std::string f = "theme";
    constexpr Range fogRange{0.0, 100000.0};
    // Each field passes its own current value as the fallback, so a theme may name just the
    // colours it changes and the rest keep the defaults of TrackTheme.
    t.skyTop = r.ColorValue(*j, "skyTop", t.skyTop, f);
    t.skyHorizon = r.ColorValue(*j, "skyHorizon", t.skyHorizon, f);
    t.fog = r.ColorValue(*j, "fog", t.fog, f);
    t.fogStart = r.Number(*j, "fogStart", t.fogStart, f, fogRange);
    t.fogEnd = r.Number(*j, "fogEnd", t.fogEnd, f, fogRange);
    t.water = r.ColorValue(*j, "water", t.water, f);
    t.waterDeep = r.ColorValue(*j, "waterDeep", t.waterDeep, f);
    t.road = r.ColorValue(*j, "road", t.road, f);
    t.roadStripe = r.ColorValue(*j, "roadStripe", t.roadStripe, f);
    t.underside = r.ColorValue(*j, "underside", t.underside, f);
    t.sunlight = r.ColorValue(*j, "sunlight", t.sunlight, f);
    t.ambient = r.ColorValue(*j, "ambient", t.ambient, f);
    t.night = r.Bool(*j, "night", t.night, f);
    if (const json* colors = r.Array(*j, "balloonColors", f, false, 64)) {
        // A list in the file replaces the two default colours instead of adding to them, which is
        // why an empty list has to be refused afterwards.
        balloonColors.clear();
        for (size_t i = 0; i < colors->size() && r.ok(); ++i)
            balloonColors.push_back(r.ParseColor((*colors)[i], JsonReader::Index(f + ".balloonColors", i), Color::white()));
        if (r.ok() && balloonColors.empty()) r.Fail(f + ".balloonColors", "needs at least one colour");
    }
    return t;
}

void ReadRoad(JsonReader& r, const json& root, TrackDef& t) {
    const json* road = r.Object(root, "road", "", false);
    if (!road) return;
    // The road holds at least the runners' lane.
    t.halfWidth = r.Number(*road, "halfWidth", t.halfWidth, "road", {track::laneHalfWidth, 50.0});
    t.thickness = r.Number(*road, "thickness", t.thickness, "road", {0.05, 20.0});
    t.textureTiling = r.Number(*road, "textureTiling", t.textureTiling, "road", {0.01, 100.0});
    // The bound leaves at least two points of the path: with 500 points, at most 498 may be
    // ignored. It needs the path to be read already; std::max keeps the upper bound from falling
    // below 0.
    t.ignoreLastPoints = r.Integer(*road, "ignoreLastPoints", 0, "road", {0.0, static_cast<double>(std::max(0, t.path.NumPoints() - 2))});
}

void ReadWater(JsonReader& r, const json& root, TrackDef& t) {
    const json* water = r.Object(root, "water", "", false);
    if (!water) return;
    // Margin and depth may be zero but not negative; without a "water" object both keep the
    // defaults of TrackDef.
    t.waterMargin = r.Number(*water, "margin", t.waterMargin, "water", {0.0, 5000.0});
    t.waterDepth = r.Number(*water, "depth", t.waterDepth, "water", {0.0, 1000.0});
}

void ReadStarts(JsonReader& r, const json& root, TrackDef& t) {
    // The only use of ReadSpots besides the finishes that demands the list; everything decorative
    // may be left out.
    t.starts = ReadSpots(r, root, "startPositions", 0.0f, true, limits::maxStartPositions);
    if (r.ok() && t.starts.size() < 9)
        r.Fail("startPositions", std::to_string(t.starts.size()) +
                                     " entries; a track needs at least 9 (entry 8 places the start line)");
    if (!r.ok()) return;
    // AI runners are put on the path by a search of its first 20 segments only.
    int last = std::min(20, t.path.NumPoints() - 1);
    float reach = t.path.cumulativeLengths[static_cast<size_t>(last)];
    for (size_t i = 0; i < t.starts.size() && r.ok(); ++i) {
        const SpotDef& s = t.starts[i];
        // Starts must be given with "d": a world position or a distance from the end is refused
        // even if it would fall on the same stretch, because only a distance from the start can be
        // compared with reach. The message cuts reach to whole metres, so 19.8 is shown as 19.
        if (s.world || s.fromEnd || s.along < 0.0f || s.along > reach)
            r.Fail(JsonReader::Index("startPositions", i), "must lie along the first " +
                                                           std::to_string(static_cast<int>(reach)) +
                                                           " m of the path, where runners are placed");
        else if (std::fabs(s.offset) > track::laneHalfWidth)
            r.Fail(JsonReader::Index("startPositions", i),
                   "offset beyond the runners' lane (at most " + Metres(track::laneHalfWidth) + ")");
    }
}

void ReadFinishes(JsonReader& r, const json& root, TrackDef& t) {
    // The last argument makes compact pairs count from the path's end here, whereas in the other
    // lists they count from its start.
    t.finishes = ReadSpots(r, root, "finishPositions", 0.0f, true, limits::maxStartPositions, true);
    if (r.ok() && t.finishes.empty()) r.Fail("finishPositions", "no entries; finishers need somewhere to stand");
    // Relies on ReadStarts having filled t.starts: 12 starts with 9 finishes fail. As there are at
    // least 9 starts, this also means at least 9 finishes.
    if (r.ok() && t.finishes.size() < t.starts.size())
        r.Fail("finishPositions", std::to_string(t.finishes.size()) + " entries for " + std::to_string(t.starts.size()) +
                                      " runners; every finisher needs a standing place");
}

CrowdDef ReadCrowd(JsonReader& r, const json& c, const std::string& field) {
    CrowdDef s;
    if (!c.is_object()) {
        r.Fail(field, "expected an object");
        return s;
    }
    // Distances are relative to the path's end, so a crowd may reach from 2000 m before it to 500
    // m beyond it.
    constexpr Range along{-2000.0, 500.0};
    s.from = r.Number(c, "from", s.from, field, along);
    s.to = r.Number(c, "to", s.to, field, along);
    s.offset = r.Number(c, "offset", s.offset, field, {-200.0, 200.0});
    s.rows = r.Integer(c, "rows", s.rows, field, {1, 6});
    s.rowGap = r.Number(c, "rowGap", s.rowGap, field, {0.5, 20.0});
    s.spacing = r.Number(c, "spacing", s.spacing, field, {0.5, 100.0});
    // Checked before PerRow is used, which needs from <= to for a sensible count. The lower limit
    // of 0.5 on spacing also keeps its division away from zero.
    if (r.ok() && s.to < s.from) r.Fail(field, "expected from <= to");
    // The limit is on the whole crowd, not on a row. The defaults give 58 m / 2.2 m = 26.4, so 27
    // in a row and 54 in two rows. Even the extremes, 6 rows of 5001, fit an int.
    if (r.ok() && s.rows * s.PerRow() > limits::maxSpectatorsPerCrowd)
        r.Fail(field, std::to_string(s.rows * s.PerRow()) + " spectators; at most " +
                          std::to_string(limits::maxSpectatorsPerCrowd));
    return s;
}

void ReadDecorations(JsonReader& r, const json& root, TrackDef& t) {
    // This place, 26 m measured from the end, holds only when the file has no podium; an entry
    // replaces the whole spot, including fields it leaves out.
    t.podium.fromEnd = true;
    t.podium.along = 26.0f;
    if (auto it = root.find("podium"); it != root.end() && r.ok()) t.podium = ReadSpot(r, *it, "podium", 0.0f);
    // The fourth argument is the height of entries that give none: 0 for balloons, 6 m for
    // confetti, and the water level for the things below.
    t.balloons = ReadSpots(r, root, "balloons", 0.0f, false, 8);      // balloon1 to balloon8
    t.confetti = ReadSpots(r, root, "confetti", 6.0f, false, 6);      // confetti1 to confetti6
    t.bigTrampolines = ReadSpots(r, root, "bigTrampolines", WaterLevel, false, limits::maxPlacements);
    t.outObstacles = ReadSpots(r, root, "outObstacles", WaterLevel, false, limits::maxPlacements);
    t.scenery = ReadSpots(r, root, "scenery", WaterLevel, false, limits::maxPlacements);
    for (size_t i = 0; i < t.scenery.size() && r.ok(); ++i)
        if (t.scenery[i].model.empty()) r.Fail(JsonReader::Index("scenery", i) + ".model", "missing");
    if (const json* crowds = r.Array(root, "crowds", "", false, 2))  // crowd1 and crowd2
        for (size_t i = 0; i < crowds->size() && r.ok(); ++i)
            t.crowds.push_back(ReadCrowd(r, (*crowds)[i], JsonReader::Index("crowds", i)));
    t.dolphins = ReadFollowers(r, root, "dolphins", 2);
    t.gulls = ReadFollowers(r, root, "gulls", 4);
}

}  // namespace

// Both ends of the row count, hence the + 1: 6.6 m at 2.2 m spacing makes 3 gaps and 4 spectators,
// and from == to makes one. The small addition keeps a quotient that rounds to just under a whole
// number, such as 2.9999998, from losing the last spectator.
int CrowdDef::PerRow() const { return static_cast<int>(std::floor((to - from) / spacing + 1e-3f)) + 1; }

// Returns nothing and fills `error` on failure. `name` is used in the messages and is also stored
// as the definition's file.
std::optional<TrackDef> ReadTrackDef(const std::string& text, const std::string& name, std::string& error) {
    std::optional<json> parsed = platform::DataFiles::ParseJson(text, name, error);
    if (!parsed) return std::nullopt;
    // Refers into `parsed`, which therefore has to live until the last section is read.
    const json& root = *parsed;
    // The section readers look up keys in root, so an array or a bare value has to be turned away
    // before any of them runs.
    if (!root.is_object()) {
        error = name + ": expected a JSON object at the top";
        return std::nullopt;
    }
    JsonReader r(name);
    TrackDef t;
    t.file = name;
    t.theme = ReadTheme(r, root, t.balloonColors);
    if (const json* pathJson = r.Object(root, "path", "", true))
        if (auto path = ReadPath(r, *pathJson, "path", false, "xz", 0.0f)) t.path = std::move(*path);
    // Tested only after a successful read; otherwise the still empty path would be reported as too
    // short in place of the real failure.
    if (r.ok() && t.path.length < 250.0f)
        r.Fail("path", "is " + std::to_string(static_cast<int>(t.path.length)) + " m long; a race needs at least 250 m");
    // Each step runs only if those before it succeeded, so a reader may count on earlier fields
    // being complete and within their limits.
    if (r.ok()) ReadRoad(r, root, t);
    if (r.ok()) ReadWater(r, root, t);
    if (r.ok()) ReadStarts(r, root, t);
    if (r.ok()) ReadFinishes(r, root, t);
    if (r.ok()) ReadDecorations(r, root, t);
    if (r.ok()) t.designerItems = ReadDesignerItems(r, root);
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return t;
}

}  // namespace scene
