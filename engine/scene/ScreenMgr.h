#pragma once

#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Singleton.h"
#include "engine/scene/IInstanceEventHandler.h"

namespace KavellEngine {

class Instance_Movie;
class Screen;

// The stack of open screens and the screens that are closing. Every screen lives under the
// movie "_dialogs" of the user interface's root, which it makes; it creates screens from the
// definitions that bear their names, hides them by name with a result and steps them each tick.
// Screens are kept by handle, so one deleted elsewhere simply drops out of the lists.
class _ScreenMgr : public IInstanceEventHandler, public IScreenService, public Singleton<_ScreenMgr> {
public:
    _ScreenMgr();
    ~_ScreenMgr() override;

    // IScreenService: closing screens fade out and are removed, then every open screen steps.
    void Update() override;

    // The screen's instance under "_dialogs", made from the definition of that name when there
    // is none; the screen opens itself when it becomes ready.
    WeakHandle GetScreenInstance(const String& name);
    // Closes the first open screen of that name; false when none is open.
    bool HideScreen(const String& name, int32_t result);
    Screen* FindScreen(const String& name) const;
    // Also true while the screen's instance is being made or is closing.
    bool IsScreenOpen(const String& name) const;
    Screen* GetTopModalScreen() const;
    void BroadcastMessage(const String& message, const String& argument);

    // Called by a screen as it opens.
    void AddOpenScreen(Screen* screen);
    Instance_Movie* GetDialogs() const;
    std::vector<Screen*> GetOpenScreens() const;
    std::vector<Screen*> GetClosingScreens() const;

    void OnReady(const WeakHandle& handle) override;

private:
    WeakHandle m_Dialogs;
    // The handle the dialogs movie was made with, before it is ready.
    WeakHandle m_DialogsCreated;
    std::vector<WeakHandle> m_OpenScreens;
    std::vector<WeakHandle> m_ClosingScreens;
};

// Broadcasts a message given as UTF-8 text, with an empty argument.
void BroadcastScreenMessage(const char* message);
void HideAlbumScreen();

} // namespace KavellEngine
