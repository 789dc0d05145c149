/*
 * Switches state by calling exit while m_State is still the old one and enter once it is new;
 * Update holds changes back until its callback returns.
 */
#include "engine/scene/StateMachine.h"

namespace KavellEngine {

void StateMachine::ChangeState(int32_t state)
{
    m_PendingState = state;
    if (m_InUpdate) {
        return;
    }
    OnExitState(m_State);
    m_PreviousState = m_State;
    m_State = state;
    OnEnterState(state);
}

void StateMachine::Update()
{
    m_InUpdate = true;
    OnUpdateState(m_State);
    m_InUpdate = false;
    if (m_PendingState != m_State) {
        ChangeState(m_PendingState);
    }
}

} // namespace KavellEngine
