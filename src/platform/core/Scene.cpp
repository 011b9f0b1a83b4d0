#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
Scene* currentScene = nullptr;
Scene::InputLatch inputLatch = nullptr;

// Adds the time since the previous lap to a step's total; reads no clock when profiling is off.
class StepClock {
public:
    explicit StepClock(bool on) : on_(on) {
        if (on_) last_ = std::chrono::steady_clock::now();
    }
    void Lap(double& total) {
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        total += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point last_{};
};
}  // namespace

Scene::Scene() { currentScene = this; }

// Fixed steps of scaled time from the accumulator; a long frame catches up on all the steps its
// time holds, up to Time::maxStepsPerFrame (only time beyond that, a time scale above 1 on a
// long frame, is dropped).
void Scene::RunFixedSteps() {
    stepsThisFrame_ = 0;
    caughtUp_ = 0.0f;
    if (!(time_.deltaTime > 0.0f)) return;
    constexpr double step = Time::fixedDeltaTime;
    fixedTime_ += time_.deltaTime;
    // The tolerance keeps frames of exactly one fixed step from drifting into skipped steps.
    while (fixedTime_ + 1e-6 >= step) {
        if (stepsThisFrame_ == Time::maxStepsPerFrame) {
            fixedTime_ = 0.0;
            break;
        }
        fixedTime_ = std::max(0.0, fixedTime_ - step);
        RunFixedUpdates();
        // A long frame's later steps stand in for frames of one step each, whose ends the
        // tweens would have met: what a FixedUpdate catching up started moves, and a move's end
        // calls back, before the next step rather than up to a third of a second late.
        for (auto& system : systems_)
            if (system) system->BeforeFixedStep(stepsThisFrame_);
        if (stepsThisFrame_ > 0) caughtUp_ += Time::fixedDeltaTime;
        for (auto& system : systems_)
            if (system) system->FixedStep();
        ++stepsThisFrame_;
    }
}

void Scene::RunFixedUpdates() {
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->live_ && c->started_) c->FixedUpdate();
    }
}

Scene::~Scene() {
    Scene* previous = currentScene;
    currentScene = this;
    tearingDown_ = true;
    for (auto& o : objects_)
        if (o) DisableForDestroy(*o);
    systems_[static_cast<size_t>(SystemSlot::Routines)].reset();
    systems_[static_cast<size_t>(SystemSlot::Tweens)].reset();
    // Components leave the physics world as their objects go, so the world goes last.
    objects_.clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    systems_[static_cast<size_t>(SystemSlot::Physics)].reset();
    currentScene = previous == this ? nullptr : previous;
}

Scene& Scene::Current() {
    assert(currentScene && "no current scene");
    return *currentScene;
}
bool Scene::HasCurrent() { return currentScene != nullptr; }
void Scene::MakeCurrent() { currentScene = this; }
void Scene::SetInputLatch(InputLatch latch) { inputLatch = latch; }

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(this, std::move(name), nextId_++);
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

GameObject* Scene::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    GameObject* root = Instantiate(t, parent);
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
    assert(t.build && "template without a builder");
    if (!t.build) return nullptr;
    size_t firstNew = components_.size();
    ++buildDepth_;
    GameObject* root = t.build(*this);
    if (root) {
        if (root->transform().Parent() == nullptr) {
            root->transform().SetLocalPosition(t.position);
            root->transform().SetLocalRotation(t.rotation);
        }
        if (parent) root->transform().SetParent(&parent->transform(), false);
    }
    --buildDepth_;
    if (buildDepth_ == 0) {
        size_t end = components_.size();
        for (size_t i = firstNew; i < end; ++i)
            if (components_[i]) Refresh(components_[i]);
    }
    return root;
}

void Scene::Register(Component* c) {
    components_.push_back(c);
    if (c->hasFixedUpdate_) fixedUpdaters_.push_back(c);
    if (c->hasUpdate_) updaters_.push_back(c);
    if (c->hasLateUpdate_) lateUpdaters_.push_back(c);
    if (buildDepth_ == 0) Refresh(c);
}

// Delivers Awake (first time the object is active), then OnEnable/OnDisable as the
// component's active-and-enabled state changes.
void Scene::Refresh(Component* c) {
    if (buildDepth_ > 0 || tearingDown_) return;
    GameObject* o = c->gameObject_;
    bool activeObject = o->activeInHierarchy() && !c->destroyed_;
    if (activeObject && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
        pendingStart_.push_back(c);
        startsDue_ = true;
    }
    bool live = activeObject && c->enabled_ && c->awoken_;
    if (live == c->live_) return;
    c->live_ = live;
    if (live) {
        startsDue_ = true;
        c->OnEnable();
    } else {
        c->OnDisable();
    }
}

void Scene::RefreshTree(GameObject& root) {
    for (auto& c : root.components_) Refresh(c.get());
    for (Transform* child : root.transform().Children()) RefreshTree(*child->gameObject());
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        delayedDestroy_.push_back({object->weak_from_this(), time_.time + delay});
        return;
    }
    if (object->destroyPending_) return;
    MarkDestroy(*object);
    pendingDestroy_.push_back(object);
}

void Scene::MarkDestroy(GameObject& o) {
    o.destroyPending_ = true;
    for (Transform* child : o.transform().Children()) MarkDestroy(*child->gameObject());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    if (component->live_) {
        component->live_ = false;
        component->OnDisable();
    }
    component->destroyed_ = true;
    if (component->awoken_) component->OnDestroy();
}

void Scene::DisableForDestroy(GameObject& o) {
    for (Transform* child : o.transform().Children()) DisableForDestroy(*child->gameObject());
    for (auto& c : o.components_) {
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
}

void Scene::DestroyNow(GameObject& o) {
    DisableForDestroy(o);
    // Collect the subtree before unlinking it from its parent.
    std::vector<GameObject*> subtree{&o};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().Children()) subtree.push_back(child->gameObject());
    o.transform().SetParent(nullptr, false);
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            auto clear = [&](std::vector<Component*>& list) {
                auto it = std::find(list.begin(), list.end(), c.get());
                if (it != list.end()) *it = nullptr;
            };
            clear(components_);
            if (c->hasFixedUpdate_) clear(fixedUpdaters_);
            if (c->hasUpdate_) clear(updaters_);
            if (c->hasLateUpdate_) clear(lateUpdaters_);
            auto ps = std::find(pendingStart_.begin(), pendingStart_.end(), c.get());
            if (ps != pendingStart_.end()) *ps = nullptr;
        }
    }
    // Children hold raw parent links; release deepest first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        auto found = std::find_if(objects_.begin(), objects_.end(), [g](auto& p) { return p.get() == g; });
        if (found != objects_.end()) found->reset();
    }
    needsCompact_ = true;
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow(*object);
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->destroyPending_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyPending_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

// Compacts the list in place (no allocation a frame): components still waiting to go live keep
// their order at the front. A waiting component moved forward is found there first, so one
// destroyed by a Start meanwhile is cleared where it now stands.
void Scene::RunStarts() {
    if (!startsDue_) return;
    startsDue_ = false;
    size_t n = pendingStart_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->destroyed_ || c->started_) continue;
        if (!c->live_) {
            pendingStart_[kept++] = c;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Components that arrived during the Starts wait for the next frame.
    for (size_t i = n; i < pendingStart_.size(); ++i)
        if (pendingStart_[i]) pendingStart_[kept++] = pendingStart_[i];
    pendingStart_.resize(kept);
}

void Scene::FlushDestroyed() {
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_) {
            if (auto o = d.object.lock(); o && time_.time >= d.at - 1e-5) {
                Destroy(o.get());
                d.object.reset();
            }
        }
        std::erase_if(delayedDestroy_, [](auto& d) { return d.object.expired(); });
    }
    // Destroying may mark more (OnDestroy handlers), so drain until empty.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        std::vector<std::weak_ptr<GameObject>> alive;
        for (GameObject* g : batch) alive.push_back(g->weak_from_this());
        for (auto& w : alive)
            if (auto g = w.lock()) DestroyNow(*g);
    }
}

void Scene::Compact() {
    if (!needsCompact_) return;
    std::erase(components_, nullptr);
    std::erase(fixedUpdaters_, nullptr);
    std::erase(updaters_, nullptr);
    std::erase(lateUpdaters_, nullptr);
    std::erase(pendingStart_, nullptr);
    std::erase_if(objects_, [](auto& o) { return o == nullptr; });
    needsCompact_ = false;
}

// The frame, the same in every target:
//   1. Start of components that have not started (Awake already ran at creation).
//   2. Input: this frame's touches and back key are latched.
//   3. Physics: fixed 1/60 s steps of scaled time from an accumulator (none at time scale 0;
//      a long frame catches up, up to the 1/3 s frame cap); FixedUpdate, in creation order,
//      before each step (and from the second step of a frame on, the tweens advance a step
//      after it); trigger and collision enter events after each step.
//   4. Update, in creation order.
//   5. Scheduled calls whose time has come, then timed routines whose wait is over.
//   6. Tweens advance (by what the steps have not advanced them); their callbacks run.
//   7. LateUpdate.
//   8. Destruction of objects marked this frame.
//   9. Render (the app does it after this function returns).
// Steps 3, 5 and 6 call the scene's systems (SceneSystem.h), those made so far; step 2 the
// latch that input hooked in.
void Scene::Frame(float unscaledDeltaTime) {
    MakeCurrent();
    float raw = std::clamp(unscaledDeltaTime, 0.0f, Time::maxFrameTime);
    time_.unscaledDeltaTime = raw;
    time_.deltaTime = raw * time_.timeScale;
    time_.unscaledTime += raw;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    StepClock clock(profiling_);
    RunStarts();
    if (inputLatch) inputLatch();
    clock.Lap(profile_.starts);
    RunFixedSteps();
    clock.Lap(profile_.physics);
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c && c->live_ && c->started_) c->Update();
    }
    clock.Lap(profile_.update);
    if (SceneSystem* routines = SystemAt(SystemSlot::Routines)) routines->FrameStep(time_, caughtUp_);
    clock.Lap(profile_.routines);
    if (SceneSystem* tweens = SystemAt(SystemSlot::Tweens)) tweens->FrameStep(time_, caughtUp_);
    clock.Lap(profile_.tweens);
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->live_ && c->started_) c->LateUpdate();
    }
    clock.Lap(profile_.lateUpdate);
    FlushDestroyed();
    Compact();
    clock.Lap(profile_.destroy);
    if (profiling_) ++profile_.frames;
}

}  // namespace platform
