#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Handle.h"
#include "engine/core/IConsoleHandler.h"
#include "engine/core/Singleton.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/InputEvents.h"

namespace KavellEngine {

class DefinitionLibrary;
class Instance_Base;
class Instance_Movie;

// The top of the scene graph: the root movie "root", the pool every instance's handle lives in,
// the definition library, the debug console and the input state. Mouse and key messages from the
// window become events for the listeners, the hover list of movies under the mouse, and the
// movies' handler calls and script functions.
class UserInterface : public IUserInterfaceService,
                            public IInstanceTreeHost,
                            public IConsoleHandler,
                            private IConsoleHost,
                            public Singleton<UserInterface> {
public:
    // The engine may be null (tests): then nothing asks the window or the engine's settings.
    // A root class that does not derive from Instance_Movie is replaced by Instance_Movie.
    UserInterface(IEngineHost* engine, RInstanceClass* rootClass);
    ~UserInterface() override;

    // IUserInterfaceService
    bool Initialize() override;
    Console& GetConsole() override { return *m_Console; }
    void SetScreenSize(int width, int height) override;
    int GetScreenWidth() const override { return static_cast<int>(m_ScreenWidth); }
    int GetScreenHeight() const override { return static_cast<int>(m_ScreenHeight); }
    void UpdateTree() override;
    void SpawnPendingEffect() override;
    void Draw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int button, uint32_t flags) override;
    void OnMouseUp(int button, uint32_t flags) override;
    void OnMouseLeave() override;
    void OnKeyDown(uint16_t key) override;
    void OnKeyUp(uint16_t key) override;
    void OnChar(char16_t character) override;
    bool IsButtonHeld(int button) const override;

    // IInstanceTreeHost
    HandlePool& GetInstancePool() override { return m_Handles; }
    void AdjustLiveInstanceCount(int32_t delta) override { m_LiveInstances += delta; }
    DefinitionLibrary* GetDefinitionLibrary() override { return m_DefinitionLibrary.get(); }
    RInstanceClass* GetDefaultMovieClass() override { return m_RootClass; }
    IInstanceScripts* GetScripts() override { return m_Scripts; }
    IParticleEffects* GetParticleEffects() override { return m_Effects; }
    void GetScreenSize(uint32_t& width, uint32_t& height) const override
    {
        width = m_ScreenWidth;
        height = m_ScreenHeight;
    }
    int32_t GetMouseX() const override { return m_MouseX; }
    int32_t GetMouseY() const override { return m_MouseY; }
    void AddGlobalHandler(const WeakHandle& movie) override;
    void SetIsBookmarked(const WeakHandle& instance, bool bookmarked) override;
    WeakHandle PlaySound(const String& soundName) override;

    // IConsoleHandler: the user interface's own command does nothing.
    void OnCommand(const StringList&) override {}

    // The subsystems the tree calls on; not owned, null while absent.
    void SetScripts(IInstanceScripts* scripts) { m_Scripts = scripts; }
    void SetParticleEffects(IParticleEffects* effects) override { m_Effects = effects; }

    // An effect the steps keep alive under the root: spawned at (x, y) whenever none lives, its
    // particles drawn towards the target. Nothing in the engine sets one.
    void SetPendingEffect(const String& effectName, float x, float y, float targetX, float targetY);
    const WeakHandle& GetPendingEffect() const { return m_PendingEffect.effect; }

    void AddEventListener(IEventListener* listener);
    void RemoveEventListener(IEventListener* listener);
    // Recomputes the movies under the mouse; with the mouse gone, none are.
    void UpdateMouseOver(bool mouseGone);

    Instance_Movie* GetRoot() const { return m_Root.get(); }
    const WeakHandle& GetRootHandle() const { return m_RootHandle; }
    int32_t GetLiveInstanceCount() const { return m_LiveInstances; }
    const std::vector<WeakHandle>& GetHovered() const { return m_Hovered; }
    const std::vector<WeakHandle>& GetBookmarks() const { return m_Bookmarks; }
    bool GetMouseButtonDown(int button) const { return IsButtonHeld(button); }

private:
    // An effect kept alive under the root at a place, with a target it moves to.
    struct PendingEffect {
        String name;
        bool enabled = false;
        float targetX = 0.0f;
        float targetY = 0.0f;
        float x = -1.0f;
        float y = -1.0f;
        WeakHandle effect;
    };

    // IConsoleHost
    void RequestQuit() override;
    void RunScript(const String& text) override;
    void RequestRedraw() override;
    bool IsOverlayVisible(const WeakHandle& overlay) const override;
    bool HitOverlayArea(const WeakHandle&, int&, int&) override { return false; }

    Event_Mouse MakeMouseEvent(int32_t type, int button, uint32_t flags) const;
    void SendToListeners(Event_Base& event);
    void CallScript(Instance_Base& instance, const char* function);
    void CallScript(Instance_Base& instance, const char* function, const String& argument);
    void CallScript(Instance_Base& instance, const char* function, int32_t argument);
    // The system cursor shows unless a custom cursor is drawn in its place.
    void UpdateSystemCursor();
    // Drops the global key handlers whose movies are gone.
    void PruneGlobalHandlers();

    std::vector<IEventListener*> m_Listeners;
    std::vector<WeakHandle> m_GlobalKeyHandlers;
    uint32_t m_ScreenWidth = 800;
    uint32_t m_ScreenHeight = 600;
    int32_t m_MouseX = 0;
    int32_t m_MouseY = 0;
    std::array<bool, 3> m_ButtonDown = {};
    int32_t m_LiveInstances = 0;
    IEngineHost* m_Engine = nullptr;
    RInstanceClass* m_RootClass = nullptr;
    HandlePool m_Handles;
    std::unique_ptr<Instance_Movie> m_Root;
    WeakHandle m_RootHandle;
    std::unique_ptr<DefinitionLibrary> m_DefinitionLibrary;
    std::unique_ptr<Console> m_Console;
    std::vector<WeakHandle> m_Hits;
    std::vector<WeakHandle> m_Hovered;
    std::array<std::vector<WeakHandle>, 3> m_Outside;
    WeakHandle m_CursorHandle;
    bool m_MouseInside = false;
    bool m_CursorEnabled = false;
    int32_t m_CursorShowCount = 0;
    PendingEffect m_PendingEffect;
    std::vector<WeakHandle> m_Bookmarks;
    IInstanceScripts* m_Scripts = nullptr;
    IParticleEffects* m_Effects = nullptr;
};

} // namespace KavellEngine
