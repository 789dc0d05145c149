#pragma once

#include <memory>

#include "engine/core/SerialXMLClass.h"

namespace KavellEngine {
class Instance_Movie;
}

namespace Petalwick {

// What a scene's record asks of the scene's adventure layer, its puzzle, which lives with the
// scenes above the shell: the record makes it by its class name, binds it to each board that
// plays the scene, has it load the scene's puzzle file or its own saved state, and saves it
// with the profile.
class IScenePuzzle : public KavellEngine::SerialXMLClass {
public:
    static constexpr char kClassName[] = "Puzzle";

    // Forgets the popups, items and definitions read; the saved state stays.
    virtual void Clear() = 0;
    // The board of the scene's visit, as the movie it is.
    virtual void BindBoard(KavellEngine::Instance_Movie& board) = 0;
    // From the element given (the saved state), else from the scene's puzzle file. A missing
    // file is no error. A load that fails logs why and leaves the puzzle empty.
    virtual bool Load(std::unique_ptr<KavellEngine::XmlNode> element) = 0;
    // The saved state as an element; null when there is none.
    virtual std::unique_ptr<KavellEngine::XmlNode> ParseSavedState() const = 0;
    // The next save is built from the live popups again.
    virtual void MarkDirty() = 0;
    // The board is going: what its popups hold is kept as the saved state.
    virtual void ReleaseBoard() = 0;
};

} // namespace Petalwick
