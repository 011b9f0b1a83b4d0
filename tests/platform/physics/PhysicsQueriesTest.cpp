// Overlap, ray and sphere-cast queries: their layer masks, the colliders they name, and casts
// over triangle meshes.
#include "PhysicsFixture.h"

using namespace platform;
using namespace physicstest;

namespace {

TEST_F(PhysicsTest, QueriesFilterByTheirOwnMaskOnly) {
    // Markers on layer 15, a wall on layer 18, a trigger on layer 4; every target's own layer
    // is one a query's mask never names for the others.
    Physics::IgnoreLayerCollision(15, 15);
    GameObject* m2 = Object("marker2", {3, 0, 0}, 15);
    m2->AddComponent<SphereCollider>(0.5f);
    GameObject* wall = Object("wall", {1, 0, 0}, 18);
    wall->AddComponent<BoxCollider>(Vector3{0.5f, 4, 4});
    GameObject* m1 = Object("marker1", {-3, 0, 0}, 15);
    m1->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* water = Object("water", {0, -5, 0}, 4);
    water->AddComponent<BoxCollider>(Vector3{40, 2, 40})->SetIsTrigger(true);

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 15)), (std::vector<std::string>{"marker2", "marker1"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, Physics::AllLayers)),
              (std::vector<std::string>{"marker2", "wall", "marker1", "water"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"marker2", "wall"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 9).empty());
    Collider* out[1];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, out, 1, 32768), 1);
    EXPECT_EQ(out[0]->gameObject(), m2);

    // Moved by code this frame: the query sees the new place.
    m1->transform().SetPosition({-30, 0, 0});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 15)), (std::vector<std::string>{"marker2"}));

    // The cast passes the nearer wall when its layer is not asked for.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), m2);
    EXPECT_NEAR(hit.distance, 12.25f, 0.05f);
    EXPECT_NEAR(hit.point.x, 2.5f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 100, (1 << 15) | (1 << 18)));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_FALSE(Physics::SphereCast({-10, 0, 0}, 0.25f, {1, 0, 0}, hit, 5, 1 << 15));
    auto down = Physics::SphereCast({0, 10, 0}, 0.5f, Vector3::down(), 100.0f, 1 << 4);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider->gameObject(), water);
    EXPECT_NEAR(down->point.y, -4.0f, 0.05f);
    // A cast that starts inside a collider passes it over, as a ray does.
    EXPECT_FALSE(Physics::SphereCast({0, -3.8f, 0}, 0.5f, Vector3::down(), 100.0f, 1 << 4));
    EXPECT_FALSE(Physics::Raycast({0, -4.5f, 0}, Vector3::down(), 100.0f, 1 << 4));

    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), m2);
    EXPECT_NEAR(hit.distance, 12.5f, 0.05f);
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, 1 << 18));
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 100, 1 << 9));

    // A body's layer changed by code shows in the next query, with no step and nothing moved.
    GameObject* crate = Object("crate", {0, 20, 0}, 3);
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    crate->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 3));
    crate->layer = 5;
    EXPECT_FALSE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 3));
    EXPECT_TRUE(Physics::Raycast({0, 30, 0}, Vector3::down(), 100, 1 << 5));
}

TEST_F(PhysicsTest, QueriesNameTheChildColliderOfABody) {
    GameObject* root = Object("root", {0, 0, 0}, 13);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* a = Object("a", {-2, 0, 0}, 13, root);
    a->AddComponent<SphereCollider>(0.5f);
    GameObject* b = Object("b", {2, 0, 0}, 15, root);
    b->AddComponent<SphereCollider>(0.5f);
    auto found = Physics::OverlapSphere({2, 0, 0}, 1, Physics::AllLayers);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), b);
    EXPECT_EQ(found[0]->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_TRUE(Physics::OverlapSphere({-2, 0, 0}, 1, 1 << 15).empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit, 100, 1 << 15));
    EXPECT_EQ(hit.collider->gameObject(), b);
    EXPECT_EQ(hit.transform(), &root->transform());
    ASSERT_TRUE(Physics::SphereCast({-10, 0, 0}, 0.1f, {1, 0, 0}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject(), a);
}

TEST_F(PhysicsTest, SphereCastMeetsMeshFacesEdgesAndCorners) {
    // A 40 x 40 grid, lowered by 2 and turned a quarter about Y (it is square, so only the
    // frame changes).
    GameObject* road = Object("road", {0, -2, 0}, 9);
    road->transform().SetEulerAngles({0, 90, 0});
    FlatGrid(*road->AddComponent<MeshCollider>(), 20, 0);
    struct Case {
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    for (Case c : {
             Case{{0.3f, 10, 0.7f}, {0, -1, 0}, true, 11.5f, {0, 1, 0}},              // face
             Case{{-30, -1.7f, 5}, {1, 0, 0}, true, 9.6f, {-0.8f, 0.6f, 0}},          // border edge
             Case{{-30, -1.7f, -20.3f}, {1, 0, 0}, true, 9.73542f, {-0.52915f, 0.6f, -0.6f}},  // corner
             Case{{0, -1.8f, 0}, {0, 1, 0}, false, 0, {}},                           // starts inside, leaves
             Case{{0, 5, 0}, {1, 0, 0}, false, 0, {}},                               // passes above
             Case{{20.3f, 10, 3.1f}, {0, -1, 0}, true, 11.6f, {0.6f, 0.8f, 0}},      // border edge from above
             Case{{21, 10, 3.1f}, {0, -1, 0}, false, 0, {}},                          // falls beside it
         }) {
        RaycastHit hit;
        bool got = Physics::SphereCast(c.origin, 0.5f, c.direction, hit, 100, 1 << 9);
        ASSERT_EQ(got, c.hits) << c.origin.x << " " << c.origin.y << " " << c.origin.z;
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject(), road);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
        Vector3 center = c.origin + c.direction * c.distance;
        EXPECT_NEAR(Vector3::Distance(hit.point, center), 0.5f, 1e-3f);
    }
}

// A cast passes over a triangle it starts on from either side: from behind its winding too.
TEST_F(PhysicsTest, SphereCastPassesOverATriangleItStartsOnFromBehind) {
    GameObject* plate = Object("plate", {0, 0, 0}, 9);
    plate->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 2});  // faces up
    RaycastHit hit;
    // Just under the plate, overlapping it, leaving across its edge at x = 0.
    EXPECT_FALSE(Physics::SphereCast({1, -0.2f, 1}, 0.5f, {-1, 0, 0}, hit, 10, 1 << 9));
    EXPECT_FALSE(Physics::SphereCast({1, 0.2f, 1}, 0.5f, {-1, 0, 0}, hit, 10, 1 << 9));
    // Starting clear of it, the same sweep meets the edge.
    ASSERT_TRUE(Physics::SphereCast({1, -0.2f, -1}, 0.5f, {0, 0, 1}, hit, 10, 1 << 9));
    EXPECT_NEAR(hit.distance, 1.0f - std::sqrt(0.25f - 0.04f), 1e-3f);
}

}  // namespace
