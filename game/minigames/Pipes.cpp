/*
 * Translates between flat piece indexes and a grid of children named by row and column. States
 * given from outside become label frames, and a clicked button's name becomes an event for the
 * host. A click changes no frame here; the picture changes when SetPieceStates is called.
 */
#include "game/minigames/Pipes.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Button.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Pipes, KavellEngine::Container, u"Pipes", &RegisterPipesScript)

namespace {

// Far more rows than any grid has, and few enough that the index stays a small number.
constexpr int32_t kMostRows = 10000;

bool ReadWholeNumber(const String& text, int32_t& value)
{
    size_t end = 0;
    value = KavellEngine::ParseLong(text.View(), 0, &end);
    // The whole text has to be a number: an empty text ends at 0, and "3x" ends at 1 of its 2
    // characters.
    return end != 0 && end == text.View().size();
}

} // namespace

int32_t Pipes::SetPieceStates(const std::vector<int32_t>& states)
{
    for (size_t i = 0; i < states.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const String name = KavellEngine::Format(u"pipe_%d_%d.label", index / kColumns, index % kColumns);
        // A piece without a label movie is skipped, yet the returned count covers all states
        // given.
        if (auto* label = InstanceAs<Instance_Movie>(FindChildByPath(name))) {
            // A negative state shows frame 0.
            label->SetFrame(states[i] < 0 ? 0u : static_cast<uint32_t>(states[i]));
        }
    }
    return static_cast<int32_t>(states.size());
}

bool Pipes::PieceOfButtonName(const String& name, int32_t& index)
{
    KavellEngine::StringList parts;
    if (KavellEngine::SplitString(name, parts, u'_', false) != 3 || parts[0] != String(u"pipe")) {
        return false;
    }
    int32_t row = 0;
    int32_t column = 0;
    // The bounds are checked before the multiplication, which keeps the index small. A column of
    // kColumns or more would otherwise name a piece in a later row.
    if (!ReadWholeNumber(parts[1], row) || !ReadWholeNumber(parts[2], column) || row < 0 || row >= kMostRows ||
        column < 0 || column >= kColumns) {
        return false;
    }
    // The reverse of the division and remainder in SetPieceStates: "pipe_2_1" gives 2 * kColumns +
    // 1. The index is written only on success.
    index = row * kColumns + column;
    return true;
}

String Pipes::MakeClickEvent(int32_t index)
{
    return KavellEngine::Format(u"change_pipe_frame_%d", index);
}

void Pipes::OnButtonClicked(KavellEngine::Button* button)
{
    // Sounds for each click, even one that names no piece; the second sound follows only after the
    // report.
    PlayGameSound(u"pipe_piece_on_rotate");
    int32_t index = 0;
    if (!button || !PieceOfButtonName(button->GetName(), index)) {
        KAVELL_LOG(KavellEngine::kLogWarning | KavellEngine::kLogGame, u"The pipes button %s names no piece", button ? button->GetName() : String());
        return;
    }
    ReportToHost(*this, MakeClickEvent(index));
    PlayGameSound(u"pipe_piece_on_click");
}

} // namespace Petalwick
