/*
 * Saves and restores a location's progress through the ReadMembers and WriteMembers hooks of the
 * derived location, and puts the panel in place once its own movie is ready. The scene queries
 * start from the parent cast to a board, so their answers depend on where the panel hangs. The
 * free functions at the end write numbers into child texts and skip a text that is not there.
 */
#include "game/scenes/LocationPanel.h"

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

bool LocationPanel::LoadState(const XmlNode& element)
{
    if (element.GetChildren().empty()) {
        Reset();
    } else {
        ReadMembers(element);
    }
    // The load reports success either way, since ReadMembers returns nothing that could reject an
    // element.
    return true;
}

void LocationPanel::SaveState(XmlNode& popupElement) const
{
    if (XmlNode* element = AppendStateElement(popupElement)) {
        WriteMembers(*element);
    }
}

void LocationPanel::OnReady(const WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    // A ready message for another handle ends here, so the move and OnPanelReady follow only the
    // panel's own.
    if (handle != GetHandle()) {
        return;
    }
    MoveTo(kPanelX, kPanelY);
    OnPanelReady();
}

IPuzzleBoard* LocationPanel::GetPuzzleBoard() const
{
    return dynamic_cast<IPuzzleBoard*>(GetParent());
}

SceneInfo* LocationPanel::GetScene() const
{
    IPuzzleBoard* board = GetPuzzleBoard();
    return board ? board->GetScene() : nullptr;
}

bool LocationPanel::IsBoardSetUp() const
{
    IPuzzleBoard* board = GetPuzzleBoard();
    return board && board->IsSceneSetUp();
}

bool LocationPanel::IsEscapeDone() const
{
    const SceneInfo* scene = GetScene();
    const SceneInfo* escape = scene ? scene->GetEscape() : nullptr;
    // Without a board or a scene there is no escape scene to wait for, so the answer is true
    // rather than false.
    return !escape || escape->m_Status == kSceneCompleted;
}

void LocationPanel::AdvanceScenePopup(Puzzle* puzzle, const char16_t* id)
{
    if (ScenePopup* popup = puzzle ? puzzle->FindScenePopup(id) : nullptr) {
        popup->GotoNextFrame();
    }
}

Instance_Movie* LocationPanel::GetListMovie() const
{
    return ChildAs<Instance_Movie>(this, u"list");
}

void SetNumberText(Instance_Movie* movie, const char16_t* path, int32_t number)
{
    if (auto* text = ChildAs<Instance_Text>(movie, path)) {
        text->SetTextString(KavellEngine::Format(u"%d", number));
    }
}

void SetCounterText(Instance_Movie* movie, int32_t number)
{
    SetNumberText(movie, u"counter_text.text", number);
}

} // namespace Petalwick
