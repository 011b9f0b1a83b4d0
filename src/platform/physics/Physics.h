#pragma once
// Queries and layer settings of the current scene's physics world.
//
// Layer masks are bit masks of layers: layer 15 alone is 1 << 15 = 32768. A query is filtered
// only by its own mask: a collider's own layer never stops a query from seeing it.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

enum class QueryTriggerInteraction { Collide, Ignore };

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Whether colliders on layers a and b stop meeting (contacts and triggers). All meet by default.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Colliders (triggers included unless asked otherwise) that overlap the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into a caller's array; returns how many were written (at most maxResults).
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int maxResults,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Sweeps a sphere along `direction`; the nearest hit within maxDistance.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Writes transforms moved by code into the world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace platform
