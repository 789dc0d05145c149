/*
 * Cuts find-list names that are too wide for their slots and prepares a hidden tool tip with the
 * full name for each. Setup settles the board and the measuring text and calls Rebuild, which
 * fills m_Slots and m_ToolTips together. UpdateHover then walks m_Slots and finds each slot's tip
 * by the slot's instance name. Instances are held by weak handles, so a slot or tip that has gone
 * is skipped.
 */
#include "game/scenes/ListPopupable.h"

#include "engine/core/Format.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/FindListEntry.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// Widths as the measuring text lays them out.
class MeasuringText : public IFindListTextMeasure {
public:
    explicit MeasuringText(Instance_Text& text) : m_Text(text) {}
    float GetTextWidth(const String& text) override
    {
        // Measuring overwrites the instance's text, so it must be one that is not on show.
        m_Text.SetTextString(text);
        uint32_t width = 0;
        uint32_t height = 0;
        m_Text.GetTextSize(width, height);
        return static_cast<float>(width);
    }

private:
    Instance_Text& m_Text;
};

} // namespace

void ListPopupable::Setup(Instance_Movie& panel, Instance_Movie* list, const String& measuringName)
{
    if (auto* parent = dynamic_cast<Instance_Movie*>(panel.GetParent())) {
        m_ToolTipParent = parent->GetMovieHandle();
    }
    WeakHandle movie = panel.FindChildByPath(measuringName);
    // A measuring movie left from an earlier set-up is used again; one is made only when none is
    // found.
    if (!InstanceAs<Instance_Movie>(movie)) {
        movie = panel.CreateChild(measuringName, measuringName, nullptr);
    }
    m_MeasuringMovie = movie;
    auto* measuring = InstanceAs<Instance_Movie>(movie);
    if (measuring) {
        measuring->SetVisible(false);
    }
    auto* text = ChildAs<Instance_Text>(measuring, u"text");
    m_MeasuringText = text ? text->GetHandle() : WeakHandle();
    if (text) {
        Rebuild(list, text);
    }
}

void ListPopupable::RemoveToolTips()
{
    for (const auto& [slotName, handle] : m_ToolTips) {
        if (auto* tip = handle.GetAs<Instance_Base>()) {
            tip->RemoveFromParent(true);
        }
    }
    m_Slots.clear();
    m_ToolTips.clear();
}

void ListPopupable::Rebuild(Instance_Movie* list, Instance_Text* measuringText)
{
    // The old tips go first, even when the list or the measuring text is missing.
    RemoveToolTips();
    if (!list || !measuringText) {
        return;
    }
    MeasuringText measure(*measuringText);
    auto* board = InstanceAs<Instance_Movie>(m_ToolTipParent);
    for (Instance_Base* child : list->GetChildren()) {
        auto* slot = dynamic_cast<Instance_Movie*>(child);
        auto* text = ChildAs<Instance_Text>(slot, u"text");
        if (!text) {
            continue;
        }
        // Read before the cut form overwrites it. The slots must hold whole names when this runs,
        // since a name already cut would be taken for the full one.
        const String full = text->GetTextString();
        // Two units of the box stay free: a box 120 wide takes text up to 118.
        const float maxWidth = static_cast<float>(text->GetBoxWidth()) - 2.0f;
        String cut;
        // A name that fits, or that cannot be cut, keeps its text and gets no tip.
        if (measure.GetTextWidth(full) <= maxWidth || !CutTextToWidth(measure, maxWidth, full, cut)) {
            continue;
        }
        text->SetTextString(cut);
        // The instance name joins text and slot, as in "Brass key_listPopup_findList3", so the
        // same text in two differently named slots still gives two names.
        auto* tip = board ? InstanceAs<Instance_Movie>(board->CreateChild(
                                String(kToolTipDefinition), KavellEngine::Format(u"%s_listPopup_%s", full, slot->GetName()),
                                nullptr))
                          : nullptr;
        // The slot keeps its cut text even when no tip could be made.
        if (!tip) {
            continue;
        }
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        slot->GetBounds(left, top, right, bottom);
        // Worked out in global coordinates and cut to whole numbers, then turned into the board's
        // own, as the tip is its child. A slot with right 300, top 40 and bottom 60 puts a tip 30
        // high at x 282 and y 50 - 10 = 40.
        float x = static_cast<float>(static_cast<int32_t>(right + kToolTipOffsetX));
        float y = static_cast<float>(static_cast<int32_t>((top + bottom) / 2.0f - tip->GetHeight() / 3.0f));
        board->GlobalToLocal(x, y);
        tip->SetPosition(x, y);
        if (auto* tipText = ChildAs<Instance_Text>(tip, u"text")) {
            tipText->SetTextString(full);
        }
        tip->SetVisible(false);
        m_Slots.push_back(slot->GetHandle());
        m_ToolTips[slot->GetName()] = tip->GetHandle();
    }
}

void ListPopupable::UpdateHover()
{
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!ui) {
        return;
    }
    const auto pointerX = static_cast<float>(ui->GetMouseX());
    const auto pointerY = static_cast<float>(ui->GetMouseY());
    for (const WeakHandle& handle : m_Slots) {
        auto* slot = handle.GetAs<Instance_Base>();
        const auto found = slot ? m_ToolTips.find(slot->GetName()) : m_ToolTips.end();
        auto* tip = found != m_ToolTips.end() ? found->second.GetAs<Instance_Base>() : nullptr;
        if (!tip) {
            continue;
        }
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        slot->GetBounds(left, top, right, bottom);
        // A pointer exactly on an edge counts as outside, so two slots that share an edge never
        // both show their tips.
        const bool over = pointerX > left && pointerX < right && pointerY > top && pointerY < bottom;
        // The tip is brought to the front only when it appears, not on each frame of the hover.
        if (over && !tip->GetVisible()) {
            tip->SetVisible(true);
            tip->MoveToFront();
        } else if (!over) {
            tip->SetVisible(false);
        }
    }
}

} // namespace Petalwick
