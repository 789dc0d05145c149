#pragma once

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The bakery's eggs and chocolates, with a letter to tick off beside them. Collecting them
// all moves the scene popup "fade_logic_spopup" on and turns the scene to a puzzle icon; the
// popup's own rules then win the scene.
class Bakery1 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(Bakery1)

    Bakery1();

    static constexpr char16_t kFadePopup[] = u"fade_logic_spopup";

protected:
    void Win(Puzzle* puzzle) override;
};

} // namespace Petalwick
