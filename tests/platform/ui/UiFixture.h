#pragma once
// A scene with one canvas on a given screen, and helpers to hang elements under it.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Screen::Reset();
        platform::Input::Reset();
        platform::UiSystem::Reset();
        canvasObject = scene.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
    }
    void TearDown() override {
        platform::Screen::Reset();
        platform::Input::Reset();
        platform::UiSystem::Reset();
    }

    // An element anchored at the centre of its parent, `size` big, offset by `position`.
    platform::RectTransform* Element(const char* name, platform::Vector2 position, platform::Vector2 size,
                                     platform::GameObject* parent = nullptr) {
        platform::GameObject* o = scene.CreateGameObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<platform::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    platform::Scene scene;
    platform::GameObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
};
