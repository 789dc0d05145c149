#pragma once

#include "engine/scene/Screen.h"

namespace KavellEngine {
class Button;
class Instance_Movie;
}

namespace Petalwick {

// "HelpDialog": the pages of the help, one per frame of its movie "helpFrames", turned with
// "prevButton" and "nextButton"; each is enabled only while there is a page that way.
class HelpDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(HelpDialog)

    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    KavellEngine::Instance_Movie* Pages() const;
    KavellEngine::Button* PrevButton() const;
    KavellEngine::Button* NextButton() const;
    void TurnTo(int64_t page);
    void UpdateButtons();
};

} // namespace Petalwick
