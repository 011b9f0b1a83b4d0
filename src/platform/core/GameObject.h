#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components. The Scene
// owns every object; everything else holds Ref<GameObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class GameObject;
class Scene;

// An object's physics layer, 0 to 31. It reads and assigns as an int; a change is told to the
// object's components, so that the physics world files its colliders under the new layer.
class Layer {
public:
    explicit Layer(GameObject& owner) : owner_(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(int value);
    Layer& operator=(const Layer& other) { return *this = other.value_; }
    operator int() const { return value_; }

private:
    GameObject& owner_;
    int value_ = 0;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene* scene, std::string name, uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    Layer layer{*this};

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    uint64_t id() const { return id_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), DeclaresFixedUpdate<T>(), DeclaresUpdate<T>(), DeclaresLateUpdate<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    // Self first, then ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Self first, then depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_.Children())
            if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }
    static bool IsGone(const Component* c);
    // Whether T, or a class between it and Component, declares the hook; an overloaded name
    // counts as declared.
    template <class T>
    static constexpr bool DeclaresFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; })
            return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool DeclaresUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool DeclaresLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else
            return true;
    }
    void Attach(std::unique_ptr<Component> c, bool hasFixedUpdate, bool hasUpdate, bool hasLateUpdate);
    void OnParentChanged();
    void RefreshActive();

    Scene* scene_;
    uint64_t id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

// Switches an object through a handle that may be empty (a slot left unset, an object gone).
inline void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace platform
