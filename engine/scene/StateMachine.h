#pragma once

#include <cstdint>

namespace KavellEngine {

// Numbered states with enter, exit and update callbacks. A change asked for while the machine
// updates waits until the update ends; of several such requests only the last one is made.
class StateMachine {
public:
    virtual ~StateMachine() = default;

    void ChangeState(int32_t state);
    void Update();

    int32_t GetState() const { return m_State; }
    int32_t GetPreviousState() const { return m_PreviousState; }
    int32_t GetPendingState() const { return m_PendingState; }

protected:
    virtual void OnEnterState(int32_t state) = 0;
    virtual void OnExitState(int32_t state) = 0;
    virtual void OnUpdateState(int32_t state) = 0;

private:
    int32_t m_State = 0;
    int32_t m_PreviousState = 0;
    int32_t m_PendingState = 0;
    bool m_InUpdate = false;
};

} // namespace KavellEngine
