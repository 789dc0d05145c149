#pragma once

#include <cstdint>

#include "engine/core/String.h"
#include "engine/scene/Screen.h"

namespace Petalwick {

// "Menu_HighScoresDialog": the high-score table, one row per pair of texts "name1"/"score1",
// "name2"/"score2", ...; a row of the definition the table does not fill keeps its own text.
class HighScoresDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(HighScoresDialog)

    // "3. Name", and the play time as hours and minutes ("4 : 05"); seconds are not shown.
    static KavellEngine::String RowName(size_t row, const KavellEngine::String& name);
    static KavellEngine::String RowTime(uint32_t seconds);

    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // Also when closed other than through the screen manager, the manager lets it go.
    void Close(int32_t result) override;

private:
    void FillRows();
};

} // namespace Petalwick
