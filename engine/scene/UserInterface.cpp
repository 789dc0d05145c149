/*
 * Hosts the instance tree and feeds it input. Initialize builds the root movie; from then on
 * UpdateTree and Draw walk it, and input arrives through the mouse, key and character methods.
 * UpdateMouseOver hit-tests the tree and rebuilds m_Hovered, the list that presses and releases
 * are sent to; keys go to the movies in m_GlobalKeyHandlers instead. Listeners hear of presses and
 * releases before the movies do. Since handlers and scripts may destroy instances, loops that call
 * them walk copies and look handles up again after a callback.
 */
#include "engine/scene/UserInterface.h"

#include <algorithm>

#include "engine/core/TextConvert.h"
#include "engine/render/RenderCanvas.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/IInstanceScripts.h"
#include "engine/scene/IParticleEffects.h"
#include "engine/scene/Instance_Movie.h"
#include "platform/window/WindowEvent.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

namespace {

constexpr const char* kMouseDownFunctions[3] = {"OnLeftMouseDown", "OnRightMouseDown", "OnMiddleMouseDown"};
constexpr const char* kMouseUpFunctions[3] = {"OnLeftMouseUp", "OnRightMouseUp", "OnMiddleMouseUp"};
constexpr const char* kMouseUpOutsideFunctions[3] = {"OnLeftMouseUpOutside", "OnRightMouseUpOutside",
                                                      "OnMiddleMouseUpOutside"};
constexpr int kRight = 1;

bool IsButton(int button)
{
    return button >= 0 && button < 3;
}

// Null when the instance is gone or is no Instance_Movie, which is how the loops below notice that
// a callback destroyed it.
Instance_Movie* LiveMovie(const WeakHandle& handle)
{
    return ReflectedCast<Instance_Movie>(handle.GetAs<Instance_Base>());
}

bool Contains(const std::vector<WeakHandle>& list, const WeakHandle& handle)
{
    return std::find(list.begin(), list.end(), handle) != list.end();
}

// The one-byte character of a key code in the program's narrow code page, or empty.
String SingleByteKeyText(uint16_t key)
{
    if (key >= 256) {
        return String();
    }
    const String character(static_cast<char16_t>(key));
    return WideToAnsi(character).size() == 1 ? character : String();
}

} // namespace

// A null root class, or one that does not derive from Instance_Movie, is replaced by
// Instance_Movie itself.
UserInterface::UserInterface(IEngineHost* engine, RInstanceClass* rootClass)
    : m_Engine(engine),
      m_RootClass(rootClass && rootClass->IsSubclassOf(Instance_Movie::StaticClass()) ? rootClass
                                                                                       : Instance_Movie::StaticClass()),
      m_Console(new Console(static_cast<IConsoleHost*>(this)))
{
}

UserInterface::~UserInterface()
{
    // The instances go first, while the library and the console still exist, so nothing the tree
    // calls on this host during its destruction finds them gone.
    m_Root.reset();
    m_DefinitionLibrary.reset();
    m_Console.reset();
}

bool UserInterface::Initialize()
{
    RObject* object = m_RootClass->CreateObject();
    auto* root = ReflectedCast<Instance_Movie>(object);
    // Failure leaves m_Root and the library unset; UpdateTree and Draw then pass over the missing
    // root.
    if (!root) {
        delete object;
        return false;
    }
    m_Root.reset(root);
    m_Root->Init(String(u"root"));
    m_Root->RegisterWith(*this, false);
    m_RootHandle = m_Root->GetHandle();
    if (m_Scripts) {
        m_Scripts->CreateInstanceObject(*m_Root, nullptr);
    }
    SetIsBookmarked(m_RootHandle, true);
    m_DefinitionLibrary = std::make_unique<DefinitionLibrary>();
    m_DefinitionLibrary->SetDefaultMovieClass(m_RootClass);
    return true;
}

void UserInterface::SetScreenSize(int width, int height)
{
    m_ScreenWidth = static_cast<uint32_t>(std::max(width, 0));
    m_ScreenHeight = static_cast<uint32_t>(std::max(height, 0));
}

void UserInterface::UpdateTree()
{
    if (m_Root) {
        m_Root->Update();
    }
}

// Only notes the request. An effect already running stays in m_PendingEffect.effect, so a new name
// waits until that one is gone.
void UserInterface::SetPendingEffect(const String& effectName, float x, float y, float targetX, float targetY)
{
    m_PendingEffect.name = effectName;
    m_PendingEffect.enabled = true;
    m_PendingEffect.x = x;
    m_PendingEffect.y = y;
    m_PendingEffect.targetX = targetX;
    m_PendingEffect.targetY = targetY;
}

void UserInterface::SpawnPendingEffect()
{
    PendingEffect& pending = m_PendingEffect;
    // A negative x or y holds the effect back, while 0 is accepted. The request stays enabled
    // after a spawn, so a later call starts the effect anew once its instance is gone.
    if (!m_Root || !pending.enabled || pending.name.IsEmpty() || pending.x < 0.0f || pending.y < 0.0f ||
        pending.effect.IsValid()) {
        return;
    }
    const WeakHandle effect = m_Root->SpawnParticleEffect(pending.name, String(), pending.x, pending.y);
    if (effect.IsValid()) {
        Instance_Base* instance = effect.GetAs<Instance_Base>();
        if (instance && m_Effects) {
            m_Effects->SetEffectTarget(*instance, pending.targetX, pending.targetY);
        }
        pending.effect = effect;
    }
}

void UserInterface::Draw()
{
    if (Instance_Base* cursor = m_CursorHandle.GetAs<Instance_Base>()) {
        cursor->SetVisible(m_MouseInside && m_CursorEnabled);
        cursor->SetPosition(static_cast<float>(m_MouseX), static_cast<float>(m_MouseY));
    }
    if (m_Root) {
        m_Root->Draw(kIdentityMatrix3, 1.0f);
        if (IRenderCanvas* canvas = m_Root->GetCanvas(false)) {
            canvas->Reset();
        }
    }
}

// ---- Registration lists ----

void UserInterface::AddEventListener(IEventListener* listener)
{
    if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
        m_Listeners.push_back(listener);
    }
}

void UserInterface::RemoveEventListener(IEventListener* listener)
{
    std::erase(m_Listeners, listener);
}

void UserInterface::AddGlobalHandler(const WeakHandle& movie)
{
    if (!Contains(m_GlobalKeyHandlers, movie)) {
        m_GlobalKeyHandlers.push_back(movie);
    }
}

void UserInterface::SetIsBookmarked(const WeakHandle& instance, bool bookmarked)
{
    const auto found = std::find(m_Bookmarks.begin(), m_Bookmarks.end(), instance);
    if (bookmarked && found == m_Bookmarks.end()) {
        m_Bookmarks.push_back(instance);
    } else if (!bookmarked && found != m_Bookmarks.end()) {
        m_Bookmarks.erase(found);
    }
}

WeakHandle UserInterface::PlaySound(const String& soundName)
{
    IAudioService* audio = m_Engine ? m_Engine->GetAudio() : nullptr;
    return audio ? audio->PlaySoundByName(soundName, false) : WeakHandle();
}

// ---- Scripts ----

void UserInterface::RunScript(const String& text)
{
    if (m_Scripts) {
        m_Scripts->DoString(text);
    }
}

void UserInterface::CallScript(Instance_Base& instance, const char* function)
{
    if (m_Scripts) {
        m_Scripts->CallFunction(instance, function);
    }
}

void UserInterface::CallScript(Instance_Base& instance, const char* function, const String& argument)
{
    if (m_Scripts) {
        m_Scripts->CallFunction(instance, function, argument);
    }
}

void UserInterface::CallScript(Instance_Base& instance, const char* function, int32_t argument)
{
    if (m_Scripts) {
        m_Scripts->CallFunction(instance, function, argument);
    }
}

// ---- Mouse ----

void UserInterface::UpdateSystemCursor()
{
    const bool customCursor = m_Engine && !m_Engine->UsesSystemCursor() && m_CursorEnabled && m_MouseInside &&
                              m_CursorHandle.IsValid();
    if (!m_Engine) {
        return;
    }
    // ShowCursor returns a running count, negative while the cursor is hidden, so each loop goes
    // on until the sign is right: hiding from a count of 2 takes three calls, through 1 and 0 to
    // -1. At least one call is made even if the sign is already right, so the count drifts with
    // repeated updates and the loops take up the difference.
    Platform::WindowSystem& windowing = Platform::Windowing();
    if (customCursor) {
        do {
            m_CursorShowCount = windowing.ShowCursor(false);
        } while (m_CursorShowCount >= 0);
    } else {
        do {
            m_CursorShowCount = windowing.ShowCursor(true);
        } while (m_CursorShowCount < 0);
    }
}

void UserInterface::OnMouseMove(int x, int y)
{
    // The window already reports client pixels of the back buffer, in a window and full screen.
    m_MouseX = static_cast<int16_t>(x);
    m_MouseY = static_cast<int16_t>(y);
    UpdateMouseOver(false);
    UpdateSystemCursor();
    m_MouseInside = true;
}

void UserInterface::OnMouseLeave()
{
    UpdateMouseOver(true);
    m_MouseInside = false;
    UpdateSystemCursor();
}

// Compares the movies under the mouse with those of the last call: the leave calls come first,
// then the enter calls, then an over call for each movie still hovered. A press, a release and a
// move each run this, so OnMouseOver can repeat with the mouse at rest. With mouseGone there are
// no hits, so each hovered movie is left.
void UserInterface::UpdateMouseOver(bool mouseGone)
{
    m_Hits.clear();
    if (!mouseGone && m_Root && m_Root->GetInputEnabled()) {
        const auto x = static_cast<float>(m_MouseX);
        const auto y = static_cast<float>(m_MouseY);
        const size_t before = m_Hits.size();
        m_Root->CollectHits(x, y, false, true, &m_Hits);
        // The root comes last and only once: its children's walk may have listed it already.
        std::erase(m_Hits, m_RootHandle);
        const bool childHit = m_Hits.size() > before;
        const bool rootCounts =
            m_Root->GetUseCustomBounds() ? m_Root->GetChildren().empty() : childHit;
        if (rootCounts) {
            m_Hits.push_back(m_RootHandle);
        }
    }

    // The first movie that asks to eat the mouse is the last one counted: with three hits, of
    // which the second asks, counted is 2 and the third is treated as not under the mouse.
    size_t counted = m_Hits.size();
    for (size_t index = 0; index < m_Hits.size(); ++index) {
        Instance_Movie* movie = LiveMovie(m_Hits[index]);
        if (movie && movie->AsksToEatMouse()) {
            counted = index + 1;
            break;
        }
    }
    const std::vector<WeakHandle> countedHits(m_Hits.begin(), m_Hits.begin() + static_cast<std::ptrdiff_t>(counted));

    for (const WeakHandle& handle : std::vector<WeakHandle>(m_Hovered)) {
        Instance_Movie* movie = LiveMovie(handle);
        if (!movie || Contains(countedHits, handle)) {
            continue;
        }
        if (IInstanceEventHandler* handler = movie->GetEventHandler()) {
            handler->OnMouseLeave(handle);
        }
        if (Instance_Movie* stillAlive = LiveMovie(handle)) {
            CallScript(*stillAlive, "OnMouseLeave");
        }
        // A movie left while a button is held is owed an OnMouseUpOutside when that button goes
        // up, even if the press did not start on it. Coming back under the mouse strikes it off
        // again below.
        for (int button = 0; button < 3; ++button) {
            if (m_ButtonDown[button] && handle.IsValid() && !Contains(m_Outside[button], handle)) {
                m_Outside[button].push_back(handle);
            }
        }
    }
    for (const WeakHandle& handle : countedHits) {
        if (Contains(m_Hovered, handle)) {
            continue;
        }
        for (auto& list : m_Outside) {
            std::erase(list, handle);
        }
        Instance_Movie* movie = LiveMovie(handle);
        if (movie && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnMouseEnter(handle);
        }
        if (Instance_Movie* stillAlive = LiveMovie(handle)) {
            CallScript(*stillAlive, "OnMouseEnter");
        }
    }
    // Rebuilt only after the enter calls, which may have destroyed some of the movies; their
    // handles are left out.
    m_Hovered.clear();
    for (const WeakHandle& handle : countedHits) {
        if (handle.IsValid()) {
            m_Hovered.push_back(handle);
        }
    }
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_Hovered)) {
        Instance_Movie* movie = LiveMovie(handle);
        if (!movie) {
            std::erase(m_Hovered, handle);
        } else if (IInstanceEventHandler* handler = movie->GetEventHandler()) {
            handler->OnMouseOver(handle);
        }
    }
}

// OnMouseDown and OnMouseUp set m_ButtonDown before they call this, so the event shows the pressed
// button as down and the released one as up.
Event_Mouse UserInterface::MakeMouseEvent(int32_t type, int button, uint32_t flags) const
{
    Event_Mouse event(type);
    event.leftDown = m_ButtonDown[0];
    event.rightDown = m_ButtonDown[1];
    event.middleDown = m_ButtonDown[2];
    event.x = m_MouseX;
    event.y = m_MouseY;
    event.ctrl = (flags & Platform::MouseFlag::Control) != 0;
    event.shift = (flags & Platform::MouseFlag::Shift) != 0;
    event.button = button;
    return event;
}

void UserInterface::SendToListeners(Event_Base& event)
{
    // Walks a copy so that a listener may add or remove listeners; a change counts from the next
    // event on.
    for (IEventListener* listener : std::vector<IEventListener*>(m_Listeners)) {
        listener->OnEvent(&event);
    }
}

void UserInterface::OnMouseDown(int button, uint32_t flags)
{
    if (!IsButton(button)) {
        return;
    }
    // A press that the console overlay takes is not marked in m_ButtonDown, so OnMouseUp later
    // finds the button up and drops the release as well.
    if (m_Console->OnOverlayMouseDown(button, flags, 0)) {
        return;
    }
    // Brings m_Hovered up to date even without a move since the last call, for a movie may have
    // appeared or shifted under a resting mouse.
    UpdateMouseOver(false);
    if (m_ButtonDown[button]) {
        return;
    }
    m_ButtonDown[button] = true;
    Event_Mouse event = MakeMouseEvent(Event_Base::kMouseDown, button, flags);
    SendToListeners(event);

    // Control with the right button dumps the movies under the mouse; neither their handlers nor
    // their scripts get the press, though the listeners already had it.
    const bool inspect = button == kRight && (flags & Platform::MouseFlag::Control);
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_Hovered)) {
        Instance_Movie* movie = LiveMovie(handle);
        if (!movie || !movie->GetInputEnabled()) {
            continue;
        }
        if (inspect) {
            movie->DebugDump();
            continue;
        }
        if (IInstanceEventHandler* handler = movie->GetEventHandler()) {
            handler->OnMouseDown(handle, button);
        }
        // Scripts hear of each button held, not only the new one: pressing right while left is
        // down calls OnLeftMouseDown again, then OnRightMouseDown.
        for (int held = 0; held < 3; ++held) {
            Instance_Movie* stillAlive = LiveMovie(handle);
            if (stillAlive && m_ButtonDown[held]) {
                CallScript(*stillAlive, kMouseDownFunctions[held]);
            }
        }
    }
}

void UserInterface::OnMouseUp(int button, uint32_t flags)
{
    if (!IsButton(button)) {
        return;
    }
    // Runs while the button still counts as down, so a movie that is found to be left only now
    // still gets onto the outside list and hears of this release.
    UpdateMouseOver(false);
    if (!m_ButtonDown[button]) {
        return;
    }
    m_ButtonDown[button] = false;
    Event_Mouse event = MakeMouseEvent(Event_Base::kMouseUp, button, flags);
    SendToListeners(event);

    // The counterpart of the inspecting press: movies get neither a release nor an outside call,
    // and the list is emptied so that the next right release does not find old entries.
    if (button == kRight && (flags & Platform::MouseFlag::Control)) {
        m_Outside[kRight].clear();
        return;
    }
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_Hovered)) {
        Instance_Movie* movie = LiveMovie(handle);
        if (movie && movie->GetInputEnabled() && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnMouseUp(handle, button);
        }
        if (Instance_Movie* stillAlive = LiveMovie(handle)) {
            CallScript(*stillAlive, kMouseUpFunctions[button]);
        }
    }
    // Taken out of the member before the outside calls run, so movies that those calls add to the
    // list are kept for the next release.
    const std::vector<WeakHandle> outside = std::move(m_Outside[button]);
    m_Outside[button].clear();
    for (const WeakHandle& handle : outside) {
        Instance_Movie* movie = LiveMovie(handle);
        if (movie && movie->GetInputEnabled() && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnMouseUpOutside(handle, button);
        }
        if (Instance_Movie* stillAlive = LiveMovie(handle)) {
            CallScript(*stillAlive, kMouseUpOutsideFunctions[button]);
        }
    }
}

bool UserInterface::IsButtonHeld(int button) const
{
    return IsButton(button) && m_ButtonDown[button];
}

// ---- Keys ----

void UserInterface::PruneGlobalHandlers()
{
    // Destroyed movies stay listed until this runs; the key and character methods call it before
    // their walk.
    std::erase_if(m_GlobalKeyHandlers, [](const WeakHandle& handle) { return !LiveMovie(handle); });
}

void UserInterface::OnChar(char16_t character)
{
    PruneGlobalHandlers();
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_GlobalKeyHandlers)) {
        Instance_Movie* movie = LiveMovie(handle);
        if (movie && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnChar(handle, character);
        }
    }
}

void UserInterface::OnKeyDown(uint16_t key)
{
    Event_Key event(Event_Base::kKeyDown);
    event.key = key;
    SendToListeners(event);
    PruneGlobalHandlers();
    // The text is made from the key code, not from what was typed: key 65 gives "A" whether or not
    // shift is down. Codes from 128 up lead to no OnCharDown call.
    const String text = key < 128 ? SingleByteKeyText(key) : String();
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_GlobalKeyHandlers)) {
        // Each call may remove the movie, so every step asks for it again.
        if (Instance_Movie* movie = LiveMovie(handle); movie && !text.IsEmpty()) {
            CallScript(*movie, "OnCharDown", text);
        }
        if (Instance_Movie* movie = LiveMovie(handle)) {
            CallScript(*movie, "OnKeyDown", static_cast<int32_t>(key));
        }
        if (Instance_Movie* movie = LiveMovie(handle); movie && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnKeyDown(handle, key);
        }
    }
}

void UserInterface::OnKeyUp(uint16_t key)
{
    Event_Key event(Event_Base::kKeyUp);
    event.key = key;
    SendToListeners(event);
    PruneGlobalHandlers();
    // Here codes up to 255 are tried, and the script is called even when the text is empty, unlike
    // OnCharDown above.
    const String text = SingleByteKeyText(key);
    for (const WeakHandle& handle : std::vector<WeakHandle>(m_GlobalKeyHandlers)) {
        if (Instance_Movie* movie = LiveMovie(handle)) {
            CallScript(*movie, "OnKeyUp", text);
        }
        if (Instance_Movie* movie = LiveMovie(handle); movie && movie->GetEventHandler()) {
            movie->GetEventHandler()->OnKeyUp(handle, key);
        }
    }
}

// ---- Console host ----

void UserInterface::RequestQuit()
{
    if (m_Engine) {
        m_Engine->RequestQuit();
    }
}

void UserInterface::RequestRedraw()
{
    if (IRenderService* renderer = m_Engine ? m_Engine->GetRenderer() : nullptr) {
        renderer->RequestRedraw();
    }
}

// A handle whose instance is gone counts as hidden.
bool UserInterface::IsOverlayVisible(const WeakHandle& overlay) const
{
    const Instance_Base* instance = overlay.GetAs<Instance_Base>();
    return instance && instance->GetVisible();
}

} // namespace KavellEngine
