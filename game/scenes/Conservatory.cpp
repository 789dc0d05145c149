/*
 * Registers the conservatory's panel class together with its script bindings.
 */
#include "game/scenes/Conservatory.h"

#include "game/scenes/bindings/SmallPanelBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Conservatory, PopupPanel, u"Conservatory", &RegisterConservatoryScript)

} // namespace Petalwick
