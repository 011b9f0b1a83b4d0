#pragma once
// A view into the scene: vertical field of view in degrees, clip planes in metres. The first
// live camera tagged "MainCamera" is the one the renderer draws from.
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/visual/Registered.h"

namespace platform {

class GameObject;

class Camera : public Registered<Camera> {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1200.0f;
    Color backgroundColor = Color::Hex(0x87c8f0);
    // What the camera follows (the player's runner): scenery that comes between the two, near
    // the camera, fades out so the view is never blocked by a gate's crossbar or a banner.
    Ref<GameObject> focus;

    static Camera* main();
};

}  // namespace platform
