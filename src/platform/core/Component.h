#pragma once
// Behaviour attached to a scene object. The scene calls the hooks in the frame order of
// Scene::Frame; only components on objects active in the hierarchy get them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/GameObjectFwd.h"

namespace platform {

class Collider;
struct Collision;
class Scene;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs the method registered under that name with RegisterCall, as a scheduled call by
    // name does; false when no method has that name.
    bool CallByName(std::string_view name);

    // Hooks; public so that the scene and the physics world can deliver them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Before each fixed physics step, for what must keep pace with the steps of a long frame.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object's layer changed (the engine's own components re-file themselves).
    virtual void OnLayerChanged() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    template <class T>
    void RegisterCall(std::string name, void (T::*method)()) {
        calls_.emplace_back(std::move(name), [this, method] { (static_cast<T*>(this)->*method)(); });
    }

private:
    friend class Scene;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
    // Whether its class has a FixedUpdate / Update / LateUpdate of its own (set by
    // AddComponent); the scene runs those steps over such components only.
    bool hasFixedUpdate_ = true;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroyed_ = false;
};

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace platform
