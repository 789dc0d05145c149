#pragma once

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {
class Instance_Movie;
class Instance_Text;
}

namespace Petalwick {

// Hover tool tips for the text slots of a location's find list: a slot whose name had to be cut
// with "..." to fit shows the whole name in a small "FindListItemPopup" movie while the pointer
// is over it. The names are measured with a hidden movie of the panel whose "text" child has the
// slots' font. The tool tips are children of the board the panel lies on and are made anew at
// each set-up; they are never saved.
//
// A mixin of the location panels, which own it.
class ListPopupable {
public:
    static constexpr char16_t kToolTipDefinition[] = u"FindListItemPopup";
    // Right of the slot's right edge by this much (negative: inside it) a tool tip starts.
    static constexpr float kToolTipOffsetX = -18.0f;

    ListPopupable() = default;
    ~ListPopupable() = default;
    ListPopupable(const ListPopupable&) = delete;
    ListPopupable& operator=(const ListPopupable&) = delete;

    // Finds or makes the measuring movie of that name under the panel, hides it, and gives every
    // slot of the list that needs one a tool tip.
    void Setup(KavellEngine::Instance_Movie& panel, KavellEngine::Instance_Movie* list,
               const KavellEngine::String& measuringName);
    // Replaces every tool tip: each movie child of the list with a "text" child whose text is
    // wider than its box is cut to fit and gets one.
    void Rebuild(KavellEngine::Instance_Movie* list, KavellEngine::Instance_Text* measuringText);
    // Each frame: the tool tip of the slot under the pointer shows, the others hide.
    void UpdateHover();

    // The tool tips by the instance name of their slot.
    const std::map<KavellEngine::String, KavellEngine::WeakHandle>& GetToolTips() const { return m_ToolTips; }

private:
    void RemoveToolTips();

    std::vector<KavellEngine::WeakHandle> m_Slots;
    std::map<KavellEngine::String, KavellEngine::WeakHandle> m_ToolTips;
    KavellEngine::WeakHandle m_MeasuringMovie;
    KavellEngine::WeakHandle m_MeasuringText;
    // Where the tool tips are made: the panel's parent, the board.
    KavellEngine::WeakHandle m_ToolTipParent;
};

} // namespace Petalwick
