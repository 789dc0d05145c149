/*
 * Draws each spread of the album into a pixel buffer, uploads it to one of two image targets and
 * turns between them by deforming both. OnReady sets everything up once and draws the first
 * spread. After that TurnPage, called by a click or by the countdown in OnUpdate, changes the
 * frame of "Frames", and the frame event makes RenderPages draw into the target that has become
 * current. A missing part or an unusable size ends in Fail, which closes the album.
 */
#include "game/shell/PhotoAlbum.h"

#include <algorithm>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/RenderInstanceToPixels.h"
#include "game/shell/BlendPixelsOver.h"
#include "game/shell/IBoughtLevelView.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

KAVELL_IMPLEMENT_INSTANCE_CLASS(PhotoAlbum, KavellEngine::Screen, u"PhotoAlbum", &RegisterPhotoAlbumScript)

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr char16_t kPages[] = u"pages";
constexpr char16_t kFrames[] = u"Frames";
constexpr char16_t kTarget1[] = u"render_target1";
constexpr char16_t kTarget2[] = u"render_target2";
constexpr char16_t kCloseButton[] = u"Close_btn";

// The largest side a texture of the render device can have; 0 without a device.
uint32_t MaxTextureSide()
{
    KavellEngine::RenderManager* renderer = KavellEngine::RenderManager::Get();
    Platform::Gfx::Device* device = renderer ? renderer->GetDevice() : nullptr;
    Platform::Gfx::Caps caps;
    if (!device || Platform::Gfx::Failed(device->GetDeviceCaps(caps))) {
        return 0;
    }
    // One limit serves both sides: 4096 by 2048 gives 2048.
    return std::min(caps.maxTextureWidth, caps.maxTextureHeight);
}

// A measured size in whole pixels; 0 for nothing, a negative size or one no texture can hold.
uint32_t WholePixels(float size, uint32_t limit)
{
    // The range is checked before the cast, since converting a float that does not fit is
    // undefined. Fractions are cut off: 640.7 gives 640, and 0.5 gives 0.
    return size >= 1.0f && size <= static_cast<float>(limit) ? static_cast<uint32_t>(size) : 0;
}

Instance_Base* FindLayer(const Instance_Movie* frames, const char16_t* name)
{
    return frames ? frames->FindDescendant(String(name)).GetAs<Instance_Base>() : nullptr;
}

void SetVisibleIfThere(Instance_Base* instance, bool visible)
{
    if (instance) {
        instance->SetVisible(visible);
    }
}

} // namespace

Instance_Image* GetTargetImage(const Instance_Movie* target)
{
    // Accepts null, so callers can pass on the result of a target lookup unchecked.
    if (!target || target->GetChildren().empty()) {
        return nullptr;
    }
    return KavellEngine::ReflectedCast<Instance_Image>(target->GetChildren().front());
}

void PhotoAlbum::Init(const String& name)
{
    Screen::Init(name);
    m_SetUp = false;
    m_Failed = false;
    // A step below kTurnSteps counts as a turn under way, so clicks and the countdown wait at
    // first, just as they do after a real turn.
    m_TurnStep = 0;
    m_AutoTurnCountdown = 0;
}

Instance_Movie* PhotoAlbum::GetCurrentTarget() const
{
    return InstanceAs<Instance_Movie>(m_CurrentTarget);
}

Instance_Movie* PhotoAlbum::GetOtherTarget() const
{
    return InstanceAs<Instance_Movie>(m_OtherTarget);
}

Instance_Movie* PhotoAlbum::GetFrames() const
{
    return InstanceAs<Instance_Movie>(m_Frames);
}

void PhotoAlbum::OnReady(const WeakHandle& handle)
{
    // The backdrop and "Frames" pass their events here too.
    if (m_SetUp || m_Failed || handle.GetAs<Instance_Base>() != this) {
        return;
    }
    Screen::OnReady(handle);
    if (SetUp()) {
        m_SetUp = true;
        m_AutoTurnCountdown = kAutoTurnSteps;
    }
}

bool PhotoAlbum::SetUp()
{
    auto* pages = ChildAs<Instance_Movie>(this, kPages);
    if (!pages) {
        Fail(u"it has no movie \"pages\"");
        return false;
    }
    m_Pages = pages->GetHandle();
    // Must succeed before anything is drawn, because it also sizes the pixel buffers.
    if (!MeasurePages()) {
        return false;
    }
    // The pages are only the source of the drawing; what the player sees is the targets.
    pages->SetVisible(false);
    auto* first = ChildAs<Instance_Movie>(this, kTarget1);
    auto* second = ChildAs<Instance_Movie>(this, kTarget2);
    if (!GetTargetImage(first) || !GetTargetImage(second)) {
        Fail(u"\"render_target1\" and \"render_target2\" must be movies that show an image first");
        return false;
    }
    m_CurrentTarget = first->GetHandle();
    m_OtherTarget = second->GetHandle();
    auto* frames = ChildAs<Instance_Movie>(pages, kFrames);
    if (!frames) {
        Fail(u"\"pages\" has no movie \"Frames\"");
        return false;
    }
    m_Frames = frames->GetHandle();
    // Brings the frame changes of "Frames" to OnFrameChanged, which draws the spread after each
    // turn.
    frames->SetEventHandler(this);
    KavellEngine::ResourceManager* resources = KavellEngine::ResourceManager::Get();
    for (Instance_Movie* target : {first, second}) {
        Instance_Image* image = GetTargetImage(target);
        // TurnPage refuses to turn when either image lacks its grid.
        image->CreateDeformGrid();
        // RenderPages shows the current target again, so the second one stays hidden until the
        // first turn.
        target->SetVisible(false);
        // The spreads are drawn into the texture: it must never be unloaded and read anew.
        if (resources) {
            resources->SetPersistent(image->GetTextureId());
        }
    }
    // Called directly, because OnFrameChanged ignores events until the set-up is done. It can fail
    // inside, hence the flag in the return.
    RenderPages();
    return !m_Failed;
}

// Runs before every drawing too, so the buffers follow the pages when their size changes.
bool PhotoAlbum::MeasurePages()
{
    auto* pages = InstanceAs<Instance_Movie>(m_Pages);
    if (!pages) {
        Fail(u"its movie \"pages\" is gone");
        return false;
    }
    const uint32_t limit = MaxTextureSide();
    if (limit == 0) {
        Fail(u"there is no render device to draw its pages with");
        return false;
    }
    const float width = pages->GetWidth();
    const float height = pages->GetHeight();
    m_Width = WholePixels(width, limit);
    m_Height = WholePixels(height, limit);
    if (m_Width == 0 || m_Height == 0) {
        KAVELL_LOG(KavellEngine::kLogError,
                   u"The photo album \"%s\" cannot draw pages of %d x %d pixels: a texture holds 1 to %u a side",
                   GetScreenName(), static_cast<int32_t>(width), static_cast<int32_t>(height), limit);
        Fail(u"its pages have no size a texture can hold");
        return false;
    }
    // Widened before multiplying, so the product is not computed in 32 bits. Pages of 1024 by 768
    // need 786432 pixels in each buffer.
    const size_t pixels = size_t(m_Width) * m_Height;
    if (m_Spread.size() != pixels) {
        m_Spread.assign(pixels, 0);
        m_Scratch.assign(pixels, 0);
    }
    return true;
}

void PhotoAlbum::Fail(const char16_t* why)
{
    // Only the first reason is logged and acted on. The flag is set before the listener is called,
    // so a failure reported during the closing does nothing more.
    if (m_Failed) {
        return;
    }
    m_Failed = true;
    KAVELL_LOG(KavellEngine::kLogError, u"The photo album \"%s\" closes: %s", GetScreenName(), String(why));
    auto* close = ChildAs<KavellEngine::Button>(this, kCloseButton);
    // Closes as if the player had clicked the close button, so its listener does the same work as
    // for a click; without one the screen is cancelled.
    if (KavellEngine::ButtonListener* listener = close ? close->GetButtonListener() : nullptr) {
        listener->OnButtonClicked(close);
    } else {
        CloseCancel();
    }
}

void PhotoAlbum::OnFrameChanged(const WeakHandle& handle)
{
    if (m_SetUp && handle == m_Frames) {
        RenderPages();
    }
}

void PhotoAlbum::OnMouseUp(const WeakHandle& handle, int32_t)
{
    // The hidden pages are under the pointer too, and "Frames" passes its events here: a release
    // on either is one on the album.
    const bool onAlbum = handle.GetAs<Instance_Base>() == this || handle == m_Frames;
    // A release during a turn is dropped, so a second turn cannot start before the first has
    // ended.
    if (!m_SetUp || m_TurnStep < kTurnSteps || !onAlbum) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    // The album's own width: the bounds of the screen also hold its backdrop.
    if (TurnPage(x > GetScreenWidth() / 2.0f)) {
        // Ends the automatic turning for good, since OnUpdate rearms the countdown only after a
        // turn of its own. A click that turns nothing leaves it running.
        m_AutoTurnCountdown = 0;
    }
}

void PhotoAlbum::OnUpdate(const WeakHandle& handle)
{
    // Counting the updates of other instances as well would make the turn and the countdown run
    // too fast.
    if (!m_SetUp || handle.GetAs<Instance_Base>() != this) {
        return;
    }
    if (m_TurnStep < kTurnSteps) {
        ++m_TurnStep;
        m_MyHandler.SetProgress(m_TurnStep);
        // Both handlers get the same step, which keeps the leaving and the arriving page together.
        m_MyHandler2.SetProgress(m_TurnStep);
    } else if (m_AutoTurnCountdown > 0 && --m_AutoTurnCountdown == 0 && TurnPage(true)) {
        m_AutoTurnCountdown = kAutoTurnSteps;
    }
    // The music waits until the screen has no open delay left, and the flag lets it start just
    // once.
    if (!m_MusicStarted && GetOpenDelay() == -1) {
        m_MusicStarted = true;
        StartMusic();
    }
}

void PhotoAlbum::StartMusic()
{
    if (MusicMgr* music = MusicMgr::Get()) {
        music->FadeInWeddingMarch();
        music->FadeOutReceptionTracks();
    }
}

bool PhotoAlbum::TurnPage(bool forward)
{
    Instance_Movie* frames = GetFrames();
    Instance_Image* leaving = GetTargetImage(GetCurrentTarget());
    Instance_Image* arriving = GetTargetImage(GetOtherTarget());
    // Everything is checked before anything changes, so a refused turn leaves the album as it was.
    if (!frames || !leaving || !arriving || !leaving->GetDeformGrid() || !arriving->GetDeformGrid()) {
        return false;
    }
    const uint32_t frame = frames->GetFrame();
    // With 10 frames, forward is refused at frame 9 and back at frame 0, where the unsigned frame
    // - 1 would wrap round.
    if (forward ? frame + 1 >= frames->GetNumFrames() : frame == 0) {
        return false;
    }
    const bool backward = !forward;
    m_MyHandler.Start(backward);
    leaving->GetDeformGrid()->SetUpdater(&m_MyHandler);
    // The new spread is drawn when its frame change arrives, into the target that is current by
    // then.
    frames->SetFrame(forward ? frame + 1 : frame - 1);
    m_MyHandler2.Start(backward);
    arriving->GetDeformGrid()->SetUpdater(&m_MyHandler2);
    m_TurnStep = 0;
    // Must come before the swap: here the other target is still the arriving one, which has to lie
    // on top.
    GetOtherTarget()->MoveToFront();
    std::swap(m_CurrentTarget, m_OtherTarget);
    return true;
}

void PhotoAlbum::RenderPages()
{
    if (!MeasurePages()) {
        return;
    }
    // Moves and hides layers, so it has to run before any of them is drawn.
    PreparePage();
    Instance_Movie* target = GetCurrentTarget();
    Instance_Image* image = GetTargetImage(target);
    const Instance_Movie* frames = GetFrames();
    if (!image || !frames) {
        Fail(u"a render target or \"Frames\" is gone");
        return;
    }
    target->SetVisible(true);
    const KavellEngine::InstancePointerList layers = frames->GetChildren();
    // Without this, pixels the new layers do not cover would still show the last spread.
    std::fill(m_Spread.begin(), m_Spread.end(), 0u);
    if (!layers.empty() &&
        !KavellEngine::RenderInstanceToPixels(*layers.front(), m_Width, m_Height, static_cast<float>(m_Width),
                                              static_cast<float>(m_Height), m_Spread)) {
        KAVELL_LOG(KavellEngine::kLogRendering, u"The photo album \"%s\" could not draw its spread", GetScreenName());
        // Leaves before the upload, so the texture keeps its former picture and the album stays
        // open.
        return;
    }
    // The first layer was drawn straight into the spread; the others are blended over it in child
    // order, so later ones cover earlier ones.
    for (size_t index = 1; index < layers.size(); ++index) {
        auto* layer = dynamic_cast<Instance_Movie*>(layers[index]);
        Instance_Base* bottom = layer ? layer->FindDescendant(String(u"BOTTOM_Big")).GetAs<Instance_Base>() : nullptr;
        if (!bottom) {
            BlendLayer(*layers[index]);
            continue;
        }
        // A bought item stands on the page in two parts, each drawn apart.
        Instance_Base* top = layer->FindDescendant(String(u"TOP_Big")).GetAs<Instance_Base>();
        // The first pass draws the layer without its top, the second without its bottom, so the
        // top part ends up over the bottom. Both are visible again afterwards, ready for the next
        // drawing.
        bottom->SetVisible(true);
        SetVisibleIfThere(top, false);
        BlendLayer(*layer);
        SetVisibleIfThere(top, true);
        bottom->SetVisible(false);
        BlendLayer(*layer);
        bottom->SetVisible(true);
    }
    // One upload after all layers are blended, so a half-built spread is never put in the texture.
    image->SetPixels(m_Spread.data(), m_Width, m_Height);
}

bool PhotoAlbum::BlendLayer(Instance_Base& layer)
{
    if (!KavellEngine::RenderInstanceToPixels(layer, m_Width, m_Height, static_cast<float>(m_Width),
                                              static_cast<float>(m_Height), m_Scratch)) {
        // RenderPages ignores this result: a layer that cannot be drawn is left out and the rest
        // still appear.
        return false;
    }
    BlendPixelsOver(m_Spread, m_Scratch);
    return true;
}

void PhotoAlbum::PreparePage()
{
    // The names found on the present frame decide which case applies. The first match wins, and a
    // frame with none of these layers is drawn as it is.
    const Instance_Movie* frames = GetFrames();
    if (Instance_Base* preview = FindLayer(frames, u"Big_Preview_b2")) {
        // Turned about its centre and moved aside once; every later drawing keeps that place.
        preview->SetRotation(0.0f);
        preview->SetRegistrationPoint(preview->GetWidth() / 2.0f, preview->GetHeight() / 2.0f);
        preview->SetRotation(1.2f);
        // The place is worked out once and then reused. From (100, 50) it becomes (280, 130);
        // adding the offset at each drawing would move it on to (460, 210).
        if (m_PreviewX == kNoPreviewPosition && m_PreviewY == kNoPreviewPosition) {
            m_PreviewX = preview->GetX() + 180.0f;
            m_PreviewY = preview->GetY() + 80.0f;
        }
        preview->SetPosition(m_PreviewX, m_PreviewY);
    } else if (const auto* cake = dynamic_cast<Instance_Movie*>(FindLayer(frames, u"Big_Preview_b3"))) {
        // The cake on the page is the one bought in the shop.
        Instance_Base* topPart = cake->FindChildByPath(String(u"TOP_Big")).GetAs<Instance_Base>();
        // The view may be the top part itself or its first child, so both are tried.
        if (auto* view = dynamic_cast<IBoughtLevelView*>(topPart)) {
            view->ShowBoughtLevel();
        }
        if (const auto* top = dynamic_cast<Instance_Movie*>(topPart); top && !top->GetChildren().empty()) {
            if (auto* view = dynamic_cast<IBoughtLevelView*>(top->GetChildren().front())) {
                view->ShowBoughtLevel();
            }
        }
    } else if (FindLayer(frames, u"pocket1")) {
        auto* top = dynamic_cast<Instance_Movie*>(FindLayer(frames, u"TOP_Big"));
        // Frame 5 of "TOP_Big" picks the second pocket; any other frame, or no such movie, picks
        // the first, so one pocket at most is visible.
        const bool secondPocket = top && top->GetFrame() == 5;
        SetVisibleIfThere(FindLayer(frames, u"Manequinne"), false);
        SetVisibleIfThere(FindLayer(frames, u"pocket1"), !secondPocket);
        SetVisibleIfThere(FindLayer(frames, u"pocket2"), secondPocket);
    }
}

} // namespace Petalwick
