#pragma once
// Non-owning handle to a scene object or a component. It tests empty once its object is
// destroyed, so a stale reference is never a dangling pointer.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

class GameObject;
class Component;

namespace detail {
std::weak_ptr<GameObject> OwnerOf(const GameObject* object);
std::weak_ptr<GameObject> OwnerOf(const Component* component);
bool IsDestroyedComponent(const Component* component);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : owner_(p ? detail::OwnerOf(p) : std::weak_ptr<GameObject>{}), ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : owner_(other.owner_), ptr_(other.ptr_) {}

    T* get() const {
        if (!ptr_ || owner_.expired()) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (detail::IsDestroyedComponent(ptr_)) return nullptr;
        }
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { owner_.reset(); ptr_ = nullptr; }

private:
    template <class U>
    friend class Ref;
    std::weak_ptr<GameObject> owner_;
    T* ptr_ = nullptr;
};

}  // namespace platform
