#pragma once
// A fresh engine on a manual clock for one test, and a component that
// records its callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace cvx::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : clock(std::make_shared<ManualClock>()) { Engine::Reset(clock); }
    ~EngineTest() override { Engine::Reset(); }

    Engine& engine() { return Engine::Instance(); }
    // Advances the clock by `dt` and runs a frame.
    void Frame(double dt = 1.0 / 60.0) {
        clock->Advance(dt);
        engine().Step();
    }

    std::shared_ptr<ManualClock> clock;
};

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    std::string m_tag;

protected:
    void Awake() override { Journal().push_back(m_tag + ".Awake"); }
    void OnEnable() override { Journal().push_back(m_tag + ".OnEnable"); }
    void Start() override { Journal().push_back(m_tag + ".Start"); }
    void Update() override { Journal().push_back(m_tag + ".Update"); }
    void LateUpdate() override { Journal().push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(m_tag + ".OnDestroy"); }
};

// The journal since the last call.
inline std::vector<std::string> Take() {
    auto out = std::move(Journal());
    Journal().clear();
    return out;
}

}  // namespace cvx::test
