// The fixture every runtime test starts from: the world fixture with the probes' log emptied.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Probe.h"
#include "WorldFixture.h"
#include "engine/runtime/Scene.h"

namespace engine::test {

class RuntimeTest : public hc_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Probe::Log().clear();
    }

    Scene& scene() { return World::Get().ActiveScene(); }
    GameObject& Make(std::string name, GameObject* parent = nullptr) {
        return scene().CreateObject(std::move(name), parent);
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
};

}  // namespace engine::test
