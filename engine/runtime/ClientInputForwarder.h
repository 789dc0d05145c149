#pragma once

#include <functional>
#include <utility>

#include "engine/core/ClientDll.h"
#include "engine/scene/InputEvents.h"

namespace KavellEngine {

// Hands every press, release and key of the user interface to the client library.
class ClientInputForwarder final : public IEventListener {
public:
    ClientInputForwarder(ClientDll& client, std::function<double()> gameTime)
        : m_Client(client), m_GameTime(std::move(gameTime))
    {
    }
    void OnEvent(Event_Base* event) override;

private:
    ClientDll& m_Client;
    std::function<double()> m_GameTime;
};

} // namespace KavellEngine
