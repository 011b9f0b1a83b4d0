/*
 * Checks how track files become scene objects, using Google Test. One test loads the shipped
 * tracks, instantiates each in its own scene and measures road, water and trampolines against what
 * a race relies on. Two others work from a minimal JSON track: one spoils a single field at a time
 * and looks for that field in the error, the other writes a small folder and checks order, ids and
 * skipped files. The last passes hooks into the loader, counts their calls and then pops and
 * resets balloons on the instantiated track.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "props/Balloon.h"
#include "scene/TrackTemplates.h"
#include "track/RoadMeshCreator.h"
#include "track/Track.h"
#include "track/TrackMarker.h"

using namespace platform;
using nlohmann::json;

namespace {

const std::string kTracks = std::string(SPLASHDASH_DATA_DIR) + "/tracks";

// The least a track file needs: a straight 400 m path, 9 start spots, 9 standing places.
json MinimalTrack() {
    // This must stay loadable as it is, since the rejection cases change one thing in it and blame
    // the failure on that change. Starts run from 0 to 16 in steps of 2; the second number of the
    // finish places runs from -4 to 4.
    json t;
    t["path"] = {{"anchors", {{0, 0}, {0, 400}}}};
    t["startPositions"] = json::array();
    t["finishPositions"] = json::array();
    for (int i = 0; i < 9; ++i) {
        t["startPositions"].push_back({2.0 * i, 0});
        t["finishPositions"].push_back({10, i - 4});
    }
    return t;
}

// Drops the height, so that distances are measured over the ground and a raised trampoline or road
// doesn't lengthen them.
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// A small flight (80-130 m) from the road before the bay reaches the trampoline; its big flight
// (5.8 s, 145-185 m) toward the farthest marker within 225 m, where an AI runner aims, comes
// down on the road; and it saves 150-300 m of road over running round the bay.
void ExpectBigFlightCutsABay(const track::TrackPath& path, Vector3 trampoline) {
    Vector3 p = Flat(trampoline);
    float L = path.length();
    float aim = -1.0f;
    // Later markers overwrite earlier ones, so aim ends as the farthest along the road, not the
    // nearest to the trampoline. The last 20 m are left out: with L at 1510 the marker at 1500
    // isn't tried, with L at 1520 it is.
    for (float d = 100.0f; d <= L - 20.0f; d += 100.0f)
        if (Vector3::Distance(p, Flat(path.PointAtDistance(d))) <= 225.0f) aim = d;
    // ASSERT returns from this helper only, so the caller goes on to the next trampoline. The -1
    // that aim starts with means no marker was found.
    ASSERT_GT(aim, 0.0f) << "no marker within 225 m of the big trampoline";
    Vector3 dir = (Flat(path.PointAtDistance(aim)) - p).normalized();
    // Tries 145, 155, 165, 175 and 185 m, so the road must lie under the whole spread of landings
    // and not just the middle one.
    for (float flight = 145.0f; flight <= 185.0f; flight += 10.0f) {
        Vector3 landing = p + dir * flight;
        Vector3 road = Flat(path.GetClosestPointAndDistanceOnPath(landing).point);
        EXPECT_LT(Vector3::Distance(landing, road), 4.5f) << "a big flight of " << flight << " m misses the road";
    }
    // The saving is worked out for the middle flight of 165 m alone.
    Vector3 landing = p + dir * 165.0f;
    float landed = path.ClosestDistanceAlongPath(landing);
    // The latest take-off on the approach, before the road comes nearest the trampoline.
    float nearest = path.ClosestDistanceAlongPath(p);
    float takeOff = -1.0f;
    // Overwriting takeOff keeps the latest match. The band of 95 to 125 m lies inside the 80 to
    // 130 m of a small flight, which leaves a margin at both ends.
    for (float d = 0.0f; d < nearest - 30.0f; d += 2.0f) {
        float reach = Vector3::Distance(p, Flat(path.PointAtDistance(d)));
        if (reach >= 95.0f && reach <= 125.0f) takeOff = d;
    }
    ASSERT_GT(takeOff, 0.0f) << "no take-off within a small flight of the big trampoline";
    // Air is the hop to the trampoline plus the big flight. With a take-off at 500 m, a hop of 110
    // m and a landing at 1000 m, air is 275 and saved is 1000 - 500 - 275 = 225, within the
    // limits.
    float air = Vector3::Distance(p, Flat(path.PointAtDistance(takeOff))) + 165.0f;
    float saved = landed - takeOff - air;
    EXPECT_GE(saved, 150.0f);
    EXPECT_LE(saved, 300.0f);
}

}  // namespace

TEST(TrackTemplates, EveryShippedTrackLoadsAndHoldsWhatTheRaceNeeds) {
    scene::TrackLoadResult loaded = scene::LoadTrackTemplates(kTracks);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    ASSERT_EQ(loaded.templates.size(), 5u);
    for (size_t i = 0; i < loaded.templates.size(); ++i) {
        SCOPED_TRACE(loaded.files[i]);
        // A new scene for each track keeps the search by tag and the walk over all objects below
        // to this one copy.
        Scene s;
        GameObject* copy = s.Instantiate(loaded.templates[i]);
        auto* track = copy->GetComponent<track::Track>();
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->trackID, static_cast<int>(i) + 1);
        track::TrackPath* path = track->trackPathway.get();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(s.FindWithTag("Path"), path->gameObject());
        float L = path->length();
        EXPECT_GE(L, 1500.0f);
        EXPECT_LE(L, 2500.0f);

        ASSERT_EQ(track->startPositions.size(), 16u);
        ASSERT_EQ(track->finishPositions.size(), 16u);
        // AI runners are put on the path by a search of its first 20 segments; all start
        // behind the start line, which stands 2 m past entry 8.
        float startLine = path->GetClosestPointAndDistanceOnPath(track->startPositions[8]->transform().Position()).distance;
        for (auto& spot : track->startPositions) {
            Vector3 p = spot->transform().Position();
            float along = path->ClosestDistanceAlongPath(p);
            // The search limited to the first segments must find the same place as the search of
            // the whole path, to within 1 cm. A spot too far along the road, or nearer to a later
            // stretch of it, would fail here.
            EXPECT_NEAR(path->GetClosestPointAndDistanceOnPathWithLimits(p, 0, 20).distance, along, 1e-2f);
            EXPECT_LT(along, startLine + 2.0f);
        }
        for (auto& spot : track->finishPositions)
            EXPECT_GE(path->ClosestDistanceAlongPath(spot->transform().Position()), L - 1.0f);

        // The list holds addresses of the track's members, hence the (*b) before the arrow.
        for (auto* b : {&track->balloon1, &track->balloon2, &track->balloon3, &track->balloon4, &track->balloon5,
                        &track->balloon6, &track->balloon7, &track->balloon8})
            EXPECT_EQ((*b)->layer, 17);
        for (auto* c : {&track->confetti1, &track->confetti2, &track->confetti3, &track->confetti4, &track->confetti5,
                        &track->confetti6})
            EXPECT_FALSE((*c)->activeSelf());
        EXPECT_EQ(track->finishSensorBox->layer, 22);
        auto* marker = track->finishLine->GetComponentInChildren<track::TrackMarker>();
        ASSERT_NE(marker, nullptr);
        // Vertex indices count from 0, so the finish marker has to sit on the last vertex.
        EXPECT_EQ(marker->myPointIndex, path->VertexCount() - 1);
        EXPECT_GT(track->crowd1->transform().ChildCount(), 10);
        EXPECT_GT(track->crowd2->transform().ChildCount(), 10);
        EXPECT_TRUE(track->firstName && track->thirdName && track->flag1 && track->flag3);
        EXPECT_TRUE(track->startLine && track->startCover && track->finishLineConfetti && track->balloonTexture);

        // The water reaches under every vertex of the road, below its surface.
        ASSERT_TRUE(track->water);
        EXPECT_EQ(track->water->layer, 4);
        Bounds water = track->water->GetComponent<BoxCollider>()->bounds();
        // Samples vertices 0, 25, 50 and so on, comparing x and z only; the height of the water is
        // checked once after the loop.
        for (int v = 0; v < path->VertexCount(); v += 25) {
            Vector3 p = path->Vertex(v);
            EXPECT_TRUE(p.x > water.min().x && p.x < water.max().x && p.z > water.min().z && p.z < water.max().z) << v;
        }
        EXPECT_LT(water.max().y, -1.0f);

        // Big trampolines float on the water where a bay can be cut (see BigFlightsCutABay).
        std::vector<GameObject*> bigs;
        s.ForEachObject([&](GameObject& o) {
            if (o.layer == 10) bigs.push_back(&o);
        });
        EXPECT_FALSE(bigs.empty());
        for (GameObject* b : bigs) ExpectBigFlightCutsABay(*path, b->transform().Position());
        // Somewhere a small flight (80-130 m) across the water cuts at least 200 m of road.
        bool cut = false;
        // Tries pairs of road points 10 m apart, b at least 200 m of road after a, and stops at
        // the first match. Points at 100 and 300 that lie 120 m apart in a straight line would do.
        for (float a = 100.0f; a < L && !cut; a += 10.0f)
            for (float b = a + 200.0f; b < L - 100.0f && !cut; b += 10.0f) {
                float hop = Vector3::Distance(path->PointAtDistance(a), path->PointAtDistance(b));
                cut = hop >= 80.0f && hop <= 130.0f;
            }
        EXPECT_TRUE(cut) << "no shortcut for a small flight";

        auto* road = copy->GetComponentInChildren<track::RoadMeshCreator>();
        ASSERT_NE(road, nullptr);
        road->CreateTrack();
        // The road mesh has 8 vertices for each path vertex, so a path of 300 gives 2400.
        EXPECT_EQ(road->mesh()->vertices.size(), static_cast<size_t>(8 * path->VertexCount()));
        EXPECT_EQ(road->meshHolder->transform().Parent(), &path->transform());
    }
}

TEST(TrackTemplates, BrokenFilesAreRejectedNamingTheFileAndTheField) {
    // what labels the case in a failure, text is the whole file, and field is a piece of text the
    // error must contain.
    struct Case {
        const char* what;
        std::string text;
        const char* field;
    };
    // Each call starts from a new minimal track, so changes don't carry over between cases.
    auto edit = [](auto change) {
        json t = MinimalTrack();
        change(t);
        return t.dump();
    };
    const Case cases[] = {
        {"not JSON", "{\"path\": [", "not valid JSON"},
        {"no path", edit([](json& t) { t.erase("path"); }), "path: missing"},
        {"one anchor", edit([](json& t) { t["path"]["anchors"] = {{0, 0}}; }), "path.anchors"},
        {"too short", edit([](json& t) { t["path"]["anchors"] = {{0, 0}, {0, 100}}; }), "path: is 100 m long"},
        {"eight starts", edit([](json& t) { t["startPositions"].erase(8); }), "startPositions: 8 entries"},
        {"no finish", edit([](json& t) { t["finishPositions"] = json::array(); }), "finishPositions: no entries"},
        {"fewer finishes than runners", edit([](json& t) { t["finishPositions"].erase(0); }), "finishPositions: 8 entries for 9"},
        {"start out of reach", edit([](json& t) { t["startPositions"][3] = {60, 0}; }), "startPositions[3]"},
        {"start off the road", edit([](json& t) { t["startPositions"][2] = {4, 6}; }), "startPositions[2]"},
        {"bad colour", edit([](json& t) { t["theme"]["water"] = "blue"; }), "theme.water"},
        {"bad number", edit([](json& t) { t["road"]["halfWidth"] = "wide"; }), "road.halfWidth"},
        {"nine balloons", edit([](json& t) { t["balloons"] = json::array({{{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}, {{"d", 300}}}); }), "balloons"},
        {"bad designer item", edit([](json& t) { t["obstacles"] = json::array({{{"distance", 100}}}); }), "obstacles[0].template"},
        {"unknown designer item", edit([](json& t) { t["obstacles"] = json::array({{{"template", "boulder"}, {"distance", 100}}}); }),
         "obstacles[0].template: unknown kind \"boulder\""},
        {"not JSON, placed", "{\n  \"path\": {\n    \"anchors\": [1,, 2]", "not valid JSON at line 3, column 19"},
        {"nested too deep", std::string(5000, '['), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto t = scene::ParseTrackTemplate(c.text, "broken.json", 1, {}, error);
        EXPECT_FALSE(t.has_value());
        EXPECT_NE(error.find("broken.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    // The unchanged track must parse; otherwise the rejections above could come from the base and
    // not from the edits.
    std::string error;
    EXPECT_TRUE(scene::ParseTrackTemplate(MinimalTrack().dump(), "fine.json", 1, {}, error)) << error;
}

TEST(TrackTemplates, AFolderGivesItsUsableTracksInNameOrder) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SPLASHDASH_BINARY_DIR) / "track-templates-test";
    // Clears what an earlier run left behind, since a failed ASSERT returns before the removal at
    // the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the load. They're written in the order b, c, a, so name order can't come from creation
    // order.
    std::ofstream(dir / "b_broken.json") << "{ nope";
    json second = MinimalTrack();
    second["name"] = "Second";
    std::ofstream(dir / "c_second.json") << second.dump();
    json first = MinimalTrack();
    first["name"] = "First";
    first["obstacles"] = json::array({{{"template", "obstacle"}, {"distance", 250}, {"offset", 2.5}, {"height", 0.3}}});
    std::ofstream(dir / "a_first.json") << first.dump();
    std::ofstream(dir / "notes.txt") << "not a track";

    scene::TrackLoadResult loaded = scene::LoadTrackTemplates(dir.string());
    // The broken file gives one error and no template, and notes.txt gives neither. ASSERT guards
    // the indexing below.
    ASSERT_EQ(loaded.templates.size(), 2u);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_NE(loaded.errors[0].find("b_broken.json"), std::string::npos);

    Scene s;
    auto* a = s.Instantiate(loaded.templates[0])->GetComponent<track::Track>();
    auto* c = s.Instantiate(loaded.templates[1])->GetComponent<track::Track>();
    EXPECT_EQ(a->theme.name, "First");
    EXPECT_EQ(a->trackID, 1);
    EXPECT_EQ(c->trackID, 2);  // ids follow the usable tracks
    ASSERT_EQ(a->designerItems.size(), 1u);
    EXPECT_EQ(a->designerItems[0].templateName, "obstacle");
    EXPECT_FLOAT_EQ(a->designerItems[0].offset, 2.5f);

    std::string error;
    EXPECT_FALSE(scene::LoadTrackTemplate((dir / "missing.json").string(), 1, {}, error));
    EXPECT_NE(error.find("missing.json: no such file"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(TrackTemplates, HooksGivePropsTheirBehaviourAndBalloonsReset) {
    // The hooks capture these by reference, and the counts are read after both the load and the
    // Instantiate.
    int spectators = 0, bigTrampolines = 0, dolphins = 0, gulls = 0;
    scene::TrackTemplateOptions options;
    options.hooks.balloon = [](GameObject& b, const scene::BalloonParts& parts) {
        auto* balloon = b.AddComponent<props::Balloon>();
        balloon->sc = b.GetComponent<SphereCollider>();
        balloon->mainBalloon = parts.mainBalloon;
        balloon->tipBalloon = parts.tipBalloon;
        balloon->lineBalloon = parts.lineBalloon;
        balloon->particleExplosion = parts.particleExplosion;
    };
    options.hooks.spectator = [&](GameObject&, int) { ++spectators; };
    options.hooks.bigTrampoline = [&](GameObject& t) {
        EXPECT_EQ(t.layer, 10);
        ++bigTrampolines;
    };
    options.hooks.dolphin = [&](GameObject&, const scene::PathFollower& f) {
        EXPECT_GT(f.pathway->length(), 10.0f);
        EXPECT_TRUE(f.nosePosition && f.waterSplash);
        ++dolphins;
    };
    options.hooks.gull = [&](GameObject&, const scene::PathFollower&) { ++gulls; };
    std::string error;
    auto t = scene::LoadTrackTemplate(kTracks + "/01_sunny_lagoon.json", 1, options, error);
    ASSERT_TRUE(t) << error;
    Scene s;
    auto* track = s.Instantiate(*t)->GetComponent<track::Track>();
    // Each crowd has one child that isn't a spectator, hence the - 1 twice. The sum matches only
    // if the hook ran once for each spectator.
    EXPECT_EQ(spectators, track->crowd1->transform().ChildCount() - 1 + track->crowd2->transform().ChildCount() - 1);
    EXPECT_GT(bigTrampolines, 0);
    EXPECT_GT(dolphins, 0);
    EXPECT_GT(gulls, 0);

    track->balloon2->GetComponent<props::Balloon>()->ExplodeBalloon();
    track->balloon8->GetComponent<props::Balloon>()->ExplodeBalloon();
    // Shows that the explosion took effect, without which the check after the reset would prove
    // nothing.
    EXPECT_FALSE(track->balloon2->GetComponent<props::Balloon>()->isWhole());
    props::ResetBalloons(*track);
    // Balloon 1 was not popped and must stay whole; 2 and 8 were, and 8 shows that the reset
    // reaches the last one.
    for (auto* b : {&track->balloon1, &track->balloon2, &track->balloon8})
        EXPECT_TRUE((*b)->GetComponent<props::Balloon>()->isWhole());
}
