#pragma once
// A component that keeps itself on its scene's list of live T while active and enabled, so
// the renderer walks short lists instead of the whole scene.
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

template <class T>
class Registered : public Component {
public:
    void OnEnable() override { scene().template Registry<T>().push_back(static_cast<T*>(this)); }
    void OnDisable() override {
        auto& list = scene().template Registry<T>();
        auto it = std::find(list.begin(), list.end(), static_cast<T*>(this));
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace platform
