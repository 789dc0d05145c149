#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Container.h"

namespace Petalwick {

// The grid of pipe pieces inside a popup: a button "pipe_<row>_<column>" per piece, five
// columns wide, whose child "label" shows the piece's state as its frame. The view keeps no
// state: its host owns the pieces' states and turns them when a button reports a click.
class Pipes : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(Pipes)

    static constexpr int32_t kColumns = 5;

    // Shows state i on the button of piece i; the number of states.
    int32_t SetPieceStates(const std::vector<int32_t>& states);
    // The piece index (row x 5 + column) a button of that name stands for; false for a name
    // that is not "pipe_<row>_<column>" with a row from 0 and a column from 0 to 4.
    static bool PieceOfButtonName(const KavellEngine::String& name, int32_t& index);
    // The event the host receives for a click on the piece.
    static KavellEngine::String MakeClickEvent(int32_t index);

    // ButtonListener
    void OnButtonClicked(KavellEngine::Button* button) override;
};

} // namespace Petalwick
