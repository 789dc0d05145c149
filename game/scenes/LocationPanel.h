#pragma once

#include <cstdint>

#include "game/scenes/PopupPanel.h"

namespace KavellEngine {
class Instance_Movie;
class XmlNode;
}

namespace Petalwick {

class IPuzzleBoard;
class SceneInfo;

// What the logic of one location shares: it lies on the board at the left, over the side panel,
// and keeps its progress inside its popup's save element, starting afresh from a POPUP_PANEL
// element that holds no members (the puzzle file's, on a first visit).
class LocationPanel : public PopupPanel {
public:
    static constexpr float kPanelX = 0.0f;
    static constexpr float kPanelY = 175.0f;
    // The colour of a found item's name in a location's list.
    static constexpr uint32_t kFoundColour = 0x7792ae;

    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    // The panel's own movie is ready: it moves into place, then the location shows its state.
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }

protected:
    virtual void ReadMembers(const KavellEngine::XmlNode& element) = 0;
    virtual void WriteMembers(KavellEngine::XmlNode& element) const = 0;
    virtual void OnPanelReady() {}

    // The board the panel lies on, and the scene it plays; null apart from a board.
    IPuzzleBoard* GetPuzzleBoard() const;
    SceneInfo* GetScene() const;
    // The board has finished setting the scene up.
    bool IsBoardSetUp() const;
    // The scene has no escape scene, or has completed it.
    bool IsEscapeDone() const;
    // Moves the scene popup of that id of the puzzle on by one frame; nothing without it.
    static void AdvanceScenePopup(Puzzle* puzzle, const char16_t* id);
    // The panel's child movie "list".
    KavellEngine::Instance_Movie* GetListMovie() const;
};

// A counter shown by a movie: its child "counter_text", that one's child "text", gets the number.
void SetCounterText(KavellEngine::Instance_Movie* movie, int32_t number);
// A text below the movie at that path shows the number.
void SetNumberText(KavellEngine::Instance_Movie* movie, const char16_t* path, int32_t number);

} // namespace Petalwick
