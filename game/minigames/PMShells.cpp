/*
 * Registers three shell classes by name and makes the card and the obstacle handlers of their own
 * events, which is how the obstacle's EatsMouse comes to be asked.
 */
#include "game/minigames/PMShells.h"

#include "game/minigames/bindings/ConcentrationBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(PMBoard, KavellEngine::Container, u"PMBoard", &RegisterPMBoardScript)
KAVELL_IMPLEMENT_INSTANCE_CLASS(PMCard, KavellEngine::Instance_Movie, u"PMCard", &RegisterPMCardScript)
KAVELL_IMPLEMENT_INSTANCE_CLASS(PMObstacle, KavellEngine::Instance_Movie, u"PMObstacle", &RegisterPMObstacleScript)

void PMCard::Init(const KavellEngine::String& name)
{
    Instance_Movie::Init(name);
    SetEventHandler(this);
}

void PMObstacle::Init(const KavellEngine::String& name)
{
    Instance_Movie::Init(name);
    // False until here, so an obstacle takes the pointer only after Init.
    m_EatsMouse = true;
    SetEventHandler(this);
}

} // namespace Petalwick
