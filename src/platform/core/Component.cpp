/*
 * Passes a component's lookups and enable changes on to its object and scene, and runs registered
 * methods by name; gameObject_ starts null and must be set first.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    gameObject_->scene().Refresh(this);
}

bool Component::CallByName(std::string_view name) {
    // Duplicate names are not rejected: the first one registered wins.
    for (auto& [n, f] : calls_) {
        if (n == name) {
            f();
            return true;
        }
    }
    Log::Error(std::string("no method registered as \"") + std::string(name) + "\" on " + gameObject_->name);
    return false;
}

}  // namespace platform
