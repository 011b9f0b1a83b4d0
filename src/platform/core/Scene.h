#pragma once
// Owns every scene object of one game world and runs its frame. The most recently created
// live scene is the current one; the static facades (Time, Physics, Tween) act on it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Vector3.h"

namespace platform {

class Component;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    static Scene& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // Frame step 2, the latch of this frame's touches and back key: the input module hooks it in
    // when its state is first made (a latch before any input arrives would change nothing).
    using InputLatch = void (*)();
    static void SetInputLatch(InputLatch latch);

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A copy of the template at a world pose; Awake runs at once for the whole tree.
    GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    // A copy at the template's own pose, local to the parent.
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    // Takes effect at the end of the frame and takes the subtree with it.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) out.push_back(t);
        return out;
    }
    // Every live object, in creation order (holes skipped).
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& o : objects_)
            if (o) f(*o);
    }
    size_t objectCount() const;

    // Lists that kinds of components keep of their live members (renderers, bodies...).
    template <class T>
    std::vector<T*>& Registry() {
        auto& slot = registries_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<std::vector<T*>>();
        return *std::static_pointer_cast<std::vector<T*>>(slot);
    }

    // One frame; see the order in Scene.cpp.
    void Frame(float unscaledDeltaTime);

    // Wall-clock seconds spent in each step of the frame, summed over the frames run while
    // profiling is on (benchmarks turn it on; off, a frame reads no clock).
    struct FrameProfile {
        double starts = 0.0;  // Start, input latch
        double physics = 0.0;
        double update = 0.0;
        double routines = 0.0;
        double tweens = 0.0;
        double lateUpdate = 0.0;
        double destroy = 0.0;
        int64_t frames = 0;
    };
    void SetProfiling(bool on) { profiling_ = on; }
    const FrameProfile& profile() const { return profile_; }
    void ResetProfile() { profile_ = {}; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // This scene's system of type T (a SceneSystem naming its slot), made on first use; its
    // module reaches it through here (PhysicsWorld::Of(scene), ...).
    template <class T>
    T& System() {
        std::unique_ptr<SceneSystem>& system = systems_[static_cast<size_t>(T::slot)];
        if (!system) {
            if constexpr (std::is_constructible_v<T, Scene&>)
                system = std::make_unique<T>(*this);
            else
                system = std::make_unique<T>();
        }
        return static_cast<T&>(*system);
    }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void Refresh(Component* c);
    void RefreshTree(GameObject& root);
    void MarkDestroy(GameObject& o);
    void DestroyNow(GameObject& o);
    void DisableForDestroy(GameObject& o);
    void RunStarts();
    void RunFixedSteps();
    void RunFixedUpdates();
    SceneSystem* SystemAt(SystemSlot slot) const { return systems_[static_cast<size_t>(slot)].get(); }
    void FlushDestroyed();
    void Compact();

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> fixedUpdaters_;  // those with a FixedUpdate of their own, in creation order
    std::vector<Component*> updaters_;      // and with an Update
    std::vector<Component*> lateUpdaters_;  // and with a LateUpdate
    std::vector<Component*> pendingStart_;
    // A component joined pendingStart_ or went live since the last look: only then can a look
    // start anything (the list keeps disabled components, which wait there for long).
    bool startsDue_ = false;
    std::vector<GameObject*> pendingDestroy_;
    struct DelayedDestroy {
        std::weak_ptr<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> registries_;
    TimeState time_;
    std::array<std::unique_ptr<SceneSystem>, kSystemSlots> systems_;
    double fixedTime_ = 0.0;  // scaled time not yet taken by fixed steps
    uint64_t nextId_ = 1;
    int buildDepth_ = 0;
    int stepsThisFrame_ = 0;  // fixed steps begun in this frame
    float caughtUp_ = 0.0f;   // the time its steps after the first stood in for
    bool needsCompact_ = false;
    bool tearingDown_ = false;
    bool profiling_ = false;
    FrameProfile profile_;
};

}  // namespace platform
