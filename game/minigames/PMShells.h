#pragma once

#include <cstdint>

#include "engine/scene/Container.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/StateMachine.h"

namespace Petalwick {

// Classes of the concentration game's definitions that data may still name: they are made by
// name and seen by scripts, and play no part in the game.

// A table container whose states do nothing.
class PMBoard : public KavellEngine::Container, public KavellEngine::StateMachine {
    KAVELL_DECLARE_INSTANCE_CLASS(PMBoard)

protected:
    void OnEnterState(int32_t) override {}
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}
};

// A card movie that handles its own events and whose states do nothing.
class PMCard : public KavellEngine::Instance_Movie,
               public KavellEngine::IInstanceEventHandler,
               public KavellEngine::StateMachine {
    KAVELL_DECLARE_INSTANCE_CLASS(PMCard)

    void Init(const KavellEngine::String& name) override;

protected:
    void OnEnterState(int32_t) override {}
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}
};

// A movie that takes the pointer, so that nothing below it can be clicked.
class PMObstacle : public KavellEngine::Instance_Movie, public KavellEngine::IInstanceEventHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(PMObstacle)

    void Init(const KavellEngine::String& name) override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return m_EatsMouse; }

private:
    bool m_EatsMouse = false;
};

} // namespace Petalwick
