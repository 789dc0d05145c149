/*
 * Counts 6 eggs and 12 chocolates, 18 finds in all, and on completion advances the fade popup and
 * changes the scene's icon.
 */
#include "game/scenes/Bakery1.h"

#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Bakery1, PopupPanel, u"Bakery1", &RegisterBakery1Script)

Bakery1::Bakery1() : CounterLocation({{u"m_Eggs", u"H_1_Egg", u"eggs", 6}, {u"m_Chocolates", u"H_1_Chocolate_", u"chocolates", 12}}, 18, nullptr, true) {}

void Bakery1::Win(Puzzle* puzzle)
{
    AdvanceScenePopup(puzzle, kFadePopup);
    // The icon is set only when a scene is present; unlike the gallery, this does not call
    // WinScene itself.
    if (SceneInfo* scene = GetScene()) {
        scene->m_CircleIcon = kPuzzleIcon;
    }
}

} // namespace Petalwick
