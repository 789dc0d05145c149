/*
 * Tracks screens in two lists of weak handles, open and closing. The constructor asks the root for
 * the dialogs movie, and OnReady records it; until then no screen can be made. A screen adds
 * itself to the open list as it opens, HideScreen moves it to the closing list, and Update steps
 * both lists and removes screens that have finished closing. Lookups resolve the handles afresh,
 * so deleted screens are passed over.
 */
#include "engine/scene/ScreenMgr.h"

#include <algorithm>

#include "engine/core/TextConvert.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

namespace {

const char16_t* const kDialogsName = u"_dialogs";

// Null both for a handle whose instance is gone and for an instance that is not a Screen.
Screen* AsScreen(const WeakHandle& handle)
{
    return dynamic_cast<Screen*>(handle.GetAs<Instance_Base>());
}

// Keeps the list's order, oldest first. The result is a separate list, so a screen that opens or
// hides another while a caller loops over it does not disturb the loop. Its plain pointers do not
// notice deletion and are not for keeping.
std::vector<Screen*> LiveScreens(const std::vector<WeakHandle>& handles)
{
    std::vector<Screen*> screens;
    for (const WeakHandle& handle : handles) {
        if (Screen* screen = AsScreen(handle)) {
            screens.push_back(screen);
        }
    }
    return screens;
}

} // namespace

_ScreenMgr::_ScreenMgr()
{
    UserInterface* ui = UserInterface::Get();
    Instance_Movie* root = ui ? ui->GetRoot() : nullptr;
    // Without a user interface root there is no dialogs movie, and GetScreenInstance returns empty
    // handles.
    if (!root) {
        return;
    }
    m_DialogsCreated = root->CreateEmptyChild(String(kDialogsName), nullptr);
    if (auto* dialogs = dynamic_cast<Instance_Movie*>(m_DialogsCreated.GetAs<Instance_Base>())) {
        // Brings the movie's ready event to OnReady below, which is what sets m_Dialogs.
        dialogs->SetEventHandler(this);
    }
}

_ScreenMgr::~_ScreenMgr()
{
    // The user interface may be gone already; only a live movie still calls this handler.
    if (auto* dialogs = dynamic_cast<Instance_Movie*>(m_DialogsCreated.GetAs<Instance_Base>())) {
        dialogs->SetEventHandler(nullptr);
    }
}

void _ScreenMgr::OnReady(const WeakHandle& handle)
{
    Instance_Base* instance = handle.GetAs<Instance_Base>();
    // Events of other instances can arrive here too; the name picks out the dialogs movie.
    if (!instance || instance->GetName() != kDialogsName) {
        return;
    }
    m_Dialogs = handle;
    instance->SetVisible(true);
    if (UserInterface* ui = UserInterface::Get()) {
        ui->AddGlobalHandler(handle);
    }
}

Instance_Movie* _ScreenMgr::GetDialogs() const
{
    return dynamic_cast<Instance_Movie*>(m_Dialogs.GetAs<Instance_Base>());
}

WeakHandle _ScreenMgr::GetScreenInstance(const String& name)
{
    Instance_Movie* dialogs = GetDialogs();
    if (!dialogs) {
        return WeakHandle();
    }
    // Searching the children rather than the open list also finds a screen that has not opened yet
    // or is still fading out, so no second instance is made beside it.
    for (const Instance_Base* child : dialogs->GetChildren()) {
        if (child->GetName() == name) {
            return child->GetHandle();
        }
    }
    return dialogs->CreateChild(name, name, nullptr);
}

bool _ScreenMgr::HideScreen(const String& name, int32_t result)
{
    for (auto it = m_OpenScreens.begin(); it != m_OpenScreens.end(); ++it) {
        Screen* screen = AsScreen(*it);
        if (screen && screen->GetScreenName() == name) {
            // The handle is copied before the erase, which invalidates the iterator. Close runs
            // last, so anything it calls already sees the screen as closing, and the loop ends at
            // once.
            m_ClosingScreens.push_back(*it);
            m_OpenScreens.erase(it);
            screen->Close(result);
            return true;
        }
    }
    return false;
}

Screen* _ScreenMgr::FindScreen(const String& name) const
{
    // If several open screens share a name, the one opened first is returned.
    for (Screen* screen : LiveScreens(m_OpenScreens)) {
        if (screen->GetScreenName() == name) {
            return screen;
        }
    }
    return nullptr;
}

bool _ScreenMgr::IsScreenOpen(const String& name) const
{
    if (FindScreen(name)) {
        return true;
    }
    const Instance_Movie* dialogs = GetDialogs();
    return dialogs && dialogs->HasChild(name);
}

Screen* _ScreenMgr::GetTopModalScreen() const
{
    const std::vector<Screen*> open = LiveScreens(m_OpenScreens);
    // Walks from the newest back and passes over screens that are not modal: with modal A, modal B
    // and plain C open in that order, the result is B.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->GetModal()) {
            return *it;
        }
    }
    return nullptr;
}

void _ScreenMgr::BroadcastMessage(const String& message, const String& argument)
{
    for (Screen* screen : LiveScreens(m_OpenScreens)) {
        screen->OnScreenMessage(message, argument);
    }
}

void _ScreenMgr::AddOpenScreen(Screen* screen)
{
    if (screen) {
        m_OpenScreens.push_back(screen->GetHandle());
    }
}

std::vector<Screen*> _ScreenMgr::GetOpenScreens() const
{
    return LiveScreens(m_OpenScreens);
}

std::vector<Screen*> _ScreenMgr::GetClosingScreens() const
{
    return LiveScreens(m_ClosingScreens);
}

void _ScreenMgr::Update()
{
    for (auto it = m_ClosingScreens.begin(); it != m_ClosingScreens.end();) {
        Screen* screen = AsScreen(*it);
        // The pending state counts as well, because a screen that was just told to close may not
        // have entered its fade yet. Without that test it would be removed before fading.
        if (screen && (screen->GetScreenState() == Screen::kFadingOut ||
                       screen->GetPendingScreenState() == Screen::kFadingOut)) {
            screen->Update();
            ++it;
            continue;
        }
        // The fade is over or there was none. A screen deleted elsewhere has nothing to remove,
        // and only its handle is dropped.
        if (screen) {
            screen->RemoveFromParent(true);
        }
        it = m_ClosingScreens.erase(it);
    }
    // Lookups skip dead handles anyway; this keeps them from piling up in the list.
    std::erase_if(m_OpenScreens, [](const WeakHandle& handle) { return !handle.IsValid(); });
    for (Screen* screen : LiveScreens(m_OpenScreens)) {
        screen->Update();
    }
}

void BroadcastScreenMessage(const char* message)
{
    if (_ScreenMgr* screens = _ScreenMgr::Get()) {
        // A null message is sent as empty text.
        screens->BroadcastMessage(Utf8ToWide(message ? message : ""), String());
    }
}

void HideAlbumScreen()
{
    if (_ScreenMgr* screens = _ScreenMgr::Get()) {
        // Result 0 is the one CloseCancel also gives.
        screens->HideScreen(String(u"Album Open_p1"), 0);
    }
}

} // namespace KavellEngine
