#pragma once

#include "engine/scene/Panel.h"
#include "game/scenes/CodeEntry.h"

namespace Petalwick {

class Popup;

// The freezer's keypad inside a close-up: two digits and enter. Its code is the one the
// freezer cupboard's puzzle keeps ("freezer_cupboard_spopup"); the right code moves
// "pause_logic_spopup" on and the keypad stops listening.
class FreezerPanel : public KavellEngine::Panel {
    KAVELL_DECLARE_INSTANCE_CLASS(FreezerPanel)

    static constexpr int32_t kCodeLength = 2;
    static constexpr char16_t kWrongCodeMessage[] =
        u"|S|MSG|Hmm, wrong code. The right code is the sum of two numbers, and it's based on the gelato tubs.|";

    void Init(const KavellEngine::String& name) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

    bool IsSolved() const { return m_Solved; }
    const CodeEntry& GetEntry() const { return m_Entry; }
    // The cupboard puzzle's code, cached once found; empty while there is none.
    const std::u16string& GetCode();

private:
    void ClearDisplay();
    void Enter();
    Popup* GetPopup() const;

    KavellEngine::WeakHandle m_Keyboard;
    KavellEngine::WeakHandle m_Screen;
    CodeEntry m_Entry{kCodeLength};
    std::u16string m_Code;
    bool m_Solved = false;
};

} // namespace Petalwick
