#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Replay.h"
#include "tests/support/TestWorld.h"

#include <vector>

namespace eng::test {

// A headless world with the input system and a joystick object "moveJoystick" whose reports
// are collected per frame.
struct JoystickWorld {
    explicit JoystickWorld(float frameSeconds = 1.0f / 60.0f) : world(frameSeconds) {
        InputSystem::ensure(world.scene());
        GameObject* g = world.create(Joystick::kObjectName);
        joystick = g->addComponent<Joystick>();
        joystick->onMove.add([this](Vec2 v) {
            moves.push_back(v);
            ++movesThisFrame;
        });
        joystick->onMoveEnd.add([this] { ++ends; });
    }
    // One frame; returns how many reports it produced.
    int step() {
        movesThisFrame = 0;
        world.step();
        return movesThisFrame;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    Input& input() { return Input::instance(); }

    TestWorld world;
    Joystick* joystick = nullptr;
    std::vector<Vec2> moves;
    int movesThisFrame = 0;
    int ends = 0;
};

} // namespace eng::test
