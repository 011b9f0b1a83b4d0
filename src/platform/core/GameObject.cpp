/*
 * Wires components into an object and carries layer and active-flag changes to them. Attach gives
 * the object ownership and registers the component with the scene. SetActive and parent changes
 * both end in RefreshActive, which recomputes the flag from the parent down and leaves the enable
 * and disable hooks to Scene::Refresh.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

namespace detail {
std::weak_ptr<GameObject> OwnerOf(const GameObject* object) {
    return const_cast<GameObject*>(object)->weak_from_this();
}
std::weak_ptr<GameObject> OwnerOf(const Component* component) {
    return component->gameObject() ? component->gameObject()->weak_from_this() : std::weak_ptr<GameObject>{};
}
bool IsDestroyedComponent(const Component* component) { return component->destroyed(); }
}  // namespace detail

GameObject::GameObject(Scene* scene, std::string n, uint64_t id) : name(std::move(n)), scene_(scene), id_(id), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component* c) { return c->destroyed(); }

Layer& Layer::operator=(int value) {
    if (value == value_) return *this;
    // Stored before the hooks run, so OnLayerChanged reads the new layer.
    value_ = value;
    // By index: a hook may add components to the object.
    for (size_t i = 0; i < owner_.components().size(); ++i) {
        Component* c = owner_.components()[i].get();
        if (!c->destroyed()) c->OnLayerChanged();
    }
    return *this;
}

void GameObject::Attach(std::unique_ptr<Component> c, bool hasFixedUpdate, bool hasUpdate, bool hasLateUpdate) {
    c->gameObject_ = this;
    c->hasFixedUpdate_ = hasFixedUpdate;
    c->hasUpdate_ = hasUpdate;
    c->hasLateUpdate_ = hasLateUpdate;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Comes last: Register reads the hook flags and may run Awake at once, which needs the owner
    // and the component list in place.
    scene_->Register(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
    const Transform* p = transform_.Parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    bool changed = now != activeInHierarchy_;
    // Set before the recursion, because children read it: under an inactive parent, a child with
    // activeSelf_ true still becomes inactive.
    activeInHierarchy_ = now;
    if (changed || !now) {
        for (auto& c : components_) scene_->Refresh(c.get());
    }
    for (Transform* child : transform_.Children()) child->gameObject()->RefreshActive();
}

}  // namespace platform
