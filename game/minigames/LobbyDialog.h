#pragma once

#include "engine/scene/Component.h"

namespace Petalwick {

class LobbyGame;

// The lobby computer's answer to a login: a text "text" and a button "ok_bttn" that closes it.
class LobbyDialog : public KavellEngine::Component, public KavellEngine::ButtonListener {
    KAVELL_DECLARE_INSTANCE_CLASS(LobbyDialog)

    void Init(const KavellEngine::String& name) override;

    void Bind(LobbyGame* game);
    void SetText(const KavellEngine::String& text);
    void SetSuccess(bool success) { m_Success = success; }
    bool GetSuccess() const { return m_Success; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;

    // ButtonListener
    void OnButtonClicked(KavellEngine::Button* button) override;

private:
    LobbyGame* m_Game = nullptr;
    KavellEngine::WeakHandle m_Text;
    bool m_Success = false;
};

} // namespace Petalwick
