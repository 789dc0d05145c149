/*
 * Carries a hidden object from its movie's attachment through click tests to the end of its found
 * animation. Attach copies the picture's pixels, builds the outline from them and starts the
 * waiting state; HitTest reads the same pixels. OnFound only asks for the growing state, and the
 * state hooks do the rest: entering it places sparkles along the outline, each step scales the
 * movie up and then down, and leaving the shrinking state has the board check for a win. An item
 * in a popup skips the picture work and passes its active mark to its zone through SyncZone.
 */
#include "game/scenes/Item.h"

#include <algorithm>
#include <cmath>

#include "engine/effects/Instance_Effect.h"
#include "engine/render/Audio.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// Pictures above this many pixels have their outline rows sampled, not all scanned.
constexpr uint32_t kOutlineRowBudget = 2000;
// Every third outline point sparkles when the item is found.
constexpr size_t kSparkleSpacing = 3;
// From scale 1, steps of 0.017 first pass 1.5 at the thirtieth, at about 1.51. On the way back the
// fade starts at 1.2 and ends with the movie hidden at 1.
constexpr float kGrownScale = 1.5f;
constexpr float kFadeFromScale = 1.2f;

void PlaySound(const char16_t* name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

bool Contains(const String& text, std::u16string_view part)
{
    return text.View().find(part) != std::u16string_view::npos;
}

} // namespace

// The patterns are lower case, so the name must be lowered before the call. "cup_s12.png" counts
// as a shadow, while "cup_s0.png", "cup_s99.png" and "cup_s123.png" do not.
bool IsShadowPictureName(const String& lowerName)
{
    const std::u16string_view name = lowerName.View();
    if (KavellEngine::EndsWith(name, u"_s.png") || Contains(lowerName, u"_s_") || Contains(lowerName, u"_s ")) {
        return true;
    }
    // "_s" and a number from 1 to 98 before ".png".
    if (!KavellEngine::EndsWith(name, u".png")) {
        return false;
    }
    const std::u16string_view stem = name.substr(0, name.size() - 4);
    size_t digits = 0;
    // Counting stops at three digits, which is enough to tell that a number is too long.
    while (digits < stem.size() && digits < 3 && stem[stem.size() - 1 - digits] >= u'0' &&
           stem[stem.size() - 1 - digits] <= u'9') {
        ++digits;
    }
    // The size is tested before substr because the unsigned start would wrap on a short stem. For
    // "cup_s12" the start is 7 - 2 - 2 = 3, where "_s" stands.
    if (digits == 0 || digits > 2 || stem.size() < digits + 2 || stem.substr(stem.size() - digits - 2, 2) != u"_s") {
        return false;
    }
    int number = 0;
    for (char16_t c : stem.substr(stem.size() - digits)) {
        number = number * 10 + (c - u'0');
    }
    return number >= 1 && number <= 98;
}

Item::Item(Board& board, int32_t kind) : m_Kind(kind), m_Board(board) {}

Item::~Item()
{
    // The movie may outlive the item for a moment; it must not call it then.
    if (Instance_Movie* movie = GetMovie(); movie && movie->GetEventHandler() == this) {
        // A handler that someone else has set since is left in place.
        movie->SetEventHandler(nullptr);
    }
}

Instance_Movie* Item::GetMovie() const
{
    return InstanceAs<Instance_Movie>(m_Instance);
}

String Item::GetInstanceName() const
{
    const auto* instance = m_Instance.GetAs<Instance_Base>();
    return instance ? instance->GetName() : String();
}

void Item::SetName(const String& name)
{
    // The name is stored first because IsLuckyDice and IsCoupon read it. They look for a part of
    // the name, with case; the phone needs the exact name and the logic kind.
    m_ItemName = name;
    m_Special = IsLuckyDice() || IsCoupon() || (m_Kind == kLogicKind && name == u"phone");
}

bool Item::IsLuckyDice() const
{
    return Contains(m_ItemName, u"Lucky dice");
}

bool Item::IsCoupon() const
{
    return Contains(m_ItemName, u"_Coupon");
}

bool Item::IsItemList() const
{
    return m_ItemName == u"Item_list";
}

void Item::SetActive(bool active)
{
    m_Active = active;
    SyncZone();
}

void Item::SyncZone()
{
    const Puzzle* puzzle = m_InPopup ? m_Board.GetPuzzle() : nullptr;
    PopupActiveZone* zone = puzzle ? puzzle->FindZoneForItem(m_ZoneId) : nullptr;
    // Without a puzzle or zone the mark stays in m_Active alone, and a later call can still pass
    // it on.
    if (!zone) {
        return;
    }
    zone->SetDisabled(!m_Active);
    if (m_Active && zone->GetItemView()) {
        zone->ShowItemView();
    }
}

// Only the first item of that name changes, and it goes through SetActive so that its popup zone
// follows.
void Item::SetActiveByName(const String& name, bool active)
{
    for (const std::unique_ptr<Item>& item : m_Board.GetItems()) {
        if (item->GetName() == name) {
            item->SetActive(active);
            return;
        }
    }
}

void Item::SetVisible(bool shown)
{
    if (auto* movie = m_Instance.GetAs<Instance_Base>()) {
        movie->SetVisible(shown);
    }
}

void Item::Update()
{
    StateMachine::Update();
}

bool Item::TakePicture(Instance_Base& picture, float& offsetX, float& offsetY)
{
    auto* image = dynamic_cast<KavellEngine::Instance_Image*>(&picture);
    if (!image) {
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    m_Pixels = image->GetPixels(width, height);
    // With no pixels both sizes become 0. HitTest then treats the picture as a small one and
    // accepts every point.
    m_PixelWidth = m_Pixels ? width : 0;
    m_PixelHeight = m_Pixels ? height : 0;
    offsetX = image->GetX();
    offsetY = image->GetY();
    return true;
}

void Item::Attach(const WeakHandle& movieHandle, bool loadPicture)
{
    m_Instance = movieHandle;
    // The zone shows a popup item, so no movie, pixels or outline are needed before it waits.
    if (m_InPopup) {
        ChangeState(kWaiting);
        return;
    }
    Instance_Movie* movie = GetMovie();
    if (!movie) {
        return;
    }
    movie->SetEventHandler(this);
    if (loadPicture) {
        const KavellEngine::InstancePointerList& children = movie->GetChildren();
        if (children.empty()) {
            return;
        }
        // The first child that is not a shadow is the main picture: "cup_s.png" before "cup.png"
        // gives the latter. If all are shadows the last one stands in, and if the choice is not an
        // image the first child is tried. When that fails too, the item does not enter the waiting
        // state.
        Instance_Base* picture = children.back();
        for (Instance_Base* child : children) {
            if (!IsShadowPictureName(child->GetName().ToLower())) {
                picture = child;
                break;
            }
        }
        if (!dynamic_cast<KavellEngine::Instance_Image*>(picture)) {
            picture = children.front();
        }
        if (!TakePicture(*picture, m_PictureOffsetX, m_PictureOffsetY)) {
            return;
        }
    }
    // The depth is the movie's index among the board's children, or 0 when it is not a direct
    // child.
    m_Depth = 0;
    const KavellEngine::InstancePointerList& siblings = m_Board.GetChildren();
    if (const auto found = std::find(siblings.begin(), siblings.end(), movie); found != siblings.end()) {
        m_Depth = static_cast<int32_t>(found - siblings.begin());
    }
    // The outline is read from m_Pixels, so this has to follow TakePicture.
    BuildHitMask();
    ChangeState(kWaiting);
}

void Item::Remove()
{
    m_Special = false;
    SetActive(false);
    SetVisible(false);
    // Going straight to kGone skips the growing, the sparkles and the fade.
    ChangeState(kGone);
}

void Item::StoreOutlineForGlint()
{
    // Points are appended, so storing the outline twice keeps each point twice.
    m_GlintPoints.insert(m_GlintPoints.end(), m_Outline.begin(), m_Outline.end());
    ChangeState(kGlintStored);
}

bool Item::HitsOpaqueBlock(int32_t ix, int32_t iy) const
{
    if (!m_Pixels) {
        return false;
    }
    const auto width = static_cast<int32_t>(m_PixelWidth);
    const auto height = static_cast<int32_t>(m_PixelHeight);
    // The block runs from 3 before the point to 2 after it, clipped to the picture: ix = 1 scans
    // columns 0 to 3. A point two pixels left of the picture still reaches column 0; three pixels
    // left reaches nothing.
    for (int32_t y = std::max(0, iy - 3); y < std::min(height, iy + 3); ++y) {
        for (int32_t x = std::max(0, ix - 3); x < std::min(width, ix + 3); ++x) {
            // The top byte is the alpha, so 60 is still a miss and 61 is a hit.
            if ((m_Pixels[static_cast<size_t>(y) * m_PixelWidth + static_cast<size_t>(x)] >> 24) > kOpaqueAlpha) {
                return true;
            }
        }
    }
    return false;
}

bool Item::HitTest(float x, float y)
{
    // The point is not looked at here, so the caller has to test the movie's bounds itself.
    if (m_PixelWidth < kSmallPicture || m_PixelHeight < kSmallPicture) {
        return true;
    }
    Instance_Movie* movie = GetMovie();
    if (!movie) {
        return false;
    }
    x -= m_PictureOffsetX;
    y -= m_PictureOffsetY;
    if (!movie->GlobalToLocal(x, y)) {
        return false;
    }
    // Adding 0.5 before the cast rounds to the nearest pixel: 7.6 becomes 8.
    return HitsOpaqueBlock(static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f));
}

void Item::AddOutlinePoint(int32_t x, int32_t y)
{
    const Point point{x, y};
    // The row and column scans often meet the same edge pixel; dropping repeats keeps one sparkle
    // from being placed on another.
    if (std::find(m_Outline.begin(), m_Outline.end(), point) == m_Outline.end()) {
        m_Outline.push_back(point);
    }
}

// Finds the silhouette by scanning inwards from all four sides and keeping the first outline pixel
// met on each line. Holes inside the picture are therefore not traced.
void Item::BuildHitMask()
{
    m_Outline.clear();
    if (!m_Pixels || m_PixelWidth == 0 || m_PixelHeight == 0) {
        return;
    }
    const auto width = static_cast<int32_t>(m_PixelWidth);
    const auto height = static_cast<int32_t>(m_PixelHeight);
    const auto opaque = [&](int32_t x, int32_t y) {
        // The bounds come first, since the neighbour tests and the scans rely on them to keep the
        // index inside the pixels.
        return x >= 0 && y >= 0 && x < width && y < height &&
               (m_Pixels[static_cast<size_t>(y) * m_PixelWidth + static_cast<size_t>(x)] >> 24) > kOpaqueAlpha;
    };
    // An opaque pixel on the picture's edge, or with an opaque neighbour: not a lone speck.
    const auto onOutline = [&](int32_t x, int32_t y) {
        if (!opaque(x, y)) {
            return false;
        }
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
            return true;
        }
        return opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1);
    };
    const uint64_t area = uint64_t(m_PixelWidth) * m_PixelHeight;
    // The step thins the row scans in both directions: 100 x 100 pixels give 10000 / 2000 + 1 = 6,
    // while 50 x 40 are not above the budget and give 1. The column scans below visit every pixel
    // line.
    const auto step = static_cast<int32_t>(area > kOutlineRowBudget ? area / kOutlineRowBudget + 1 : 1);
    for (int32_t y = 0; y < height; y += step) {
        for (int32_t x = 0; x < width; x += step) {
            if (onOutline(x, y)) {
                AddOutlinePoint(x, y);
                break;
            }
        }
        for (int32_t x = width - 1; x >= 0; x -= step) {
            if (onOutline(x, y)) {
                AddOutlinePoint(x, y);
                break;
            }
        }
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            if (onOutline(x, y)) {
                AddOutlinePoint(x, y);
                break;
            }
        }
        for (int32_t y = height - 1; y >= 0; --y) {
            if (onOutline(x, y)) {
                AddOutlinePoint(x, y);
                break;
            }
        }
    }
}

bool Item::OnFound()
{
    SetActive(false);
    ChangeState(kGrowing);
    const String name = GetInstanceName();
    // Lucky dice are tested first and play no sound here; the board is only told of them.
    if (IsLuckyDice()) {
        m_Board.OnLuckyDiceFound(name);
    } else if (IsCoupon()) {
        m_Board.OnCouponFound(*this, name);
        PlaySound(u"Find_item");
    } else {
        PlaySound(name == u"Knock wood" ? u"step_deck3" : u"Find_item");
    }
    return true;
}

void Item::StartFoundAnimation()
{
    // Sparkles of an earlier find stop emitting; those of this find take their place.
    for (const WeakHandle& handle : m_FoundEffects) {
        auto* effect = InstanceAs<KavellEngine::Instance_Effect>(handle);
        KavellEngine::ParticleEffect* running = effect ? effect->GetEffect() : nullptr;
        KavellEngine::EffectTemplate* emitting = running ? running->FindAutoEmitTemplate() : nullptr;
        if (KavellEngine::EffectParticle* root = emitting ? emitting->GetAutoEmitParticle() : nullptr) {
            emitting->KillParticle(*root);
        }
    }
    // The old handles go before the movie is looked up, so a missing movie leaves none behind.
    m_FoundEffects.clear();
    Instance_Movie* movie = GetMovie();
    if (!movie) {
        return;
    }
    Instance_Movie* particles = m_Board.GetParticleLayer();
    for (size_t index = 0; particles && index < m_Outline.size(); index += kSparkleSpacing) {
        const Point& point = m_Outline[index];
        const WeakHandle sparkle = particles->SpawnParticleEffect(
            String(u"found2"), String(), movie->GetX() + static_cast<float>(point.x) + m_PictureOffsetX,
            movie->GetY() + static_cast<float>(point.y) + m_PictureOffsetY);
        if (sparkle.IsValid()) {
            m_FoundEffects.push_back(sparkle);
        }
    }
    if (particles) {
        particles->MoveToFront();
    }
    // The movie is moved after the particle layer, so it is the last one brought to the front.
    movie->MoveToFront();
    // Place and size are kept from before the first step. StepFoundAnimation computes each
    // position from them, so the moves do not add up: at x 100 and width 40, scale 1.5 puts the
    // movie at 100 - 0.5 * 40 * 0.5 = 90.
    m_FoundOriginX = movie->GetX();
    m_FoundOriginY = movie->GetY();
    m_FoundOriginWidth = movie->GetWidth();
    m_FoundOriginHeight = movie->GetHeight();
}

void Item::StepFoundAnimation(bool growing)
{
    Instance_Movie* movie = GetMovie();
    if (!movie) {
        ChangeState(kGone);
        return;
    }
    const float scaleX = movie->GetScaleX() + (growing ? kScaleStep : -kScaleStep);
    const float scaleY = movie->GetScaleY() + (growing ? kScaleStep : -kScaleStep);
    movie->SetScale(scaleX, scaleY);
    // This comes before the fade, so the movie is hidden at scale 1 and the opacity does not drop
    // below 0.
    if (!growing && scaleX <= 1.0f) {
        movie->SetVisible(false);
        ChangeState(kGone);
        return;
    }
    // About the centre the movie had when it was found.
    movie->SetPosition(m_FoundOriginX - (scaleX - 1.0f) * m_FoundOriginWidth * 0.5f,
                       m_FoundOriginY - (scaleY - 1.0f) * m_FoundOriginHeight * 0.5f);
    if (growing && scaleX > kGrownScale) {
        ChangeState(kShrinking);
    } else if (!growing && scaleX <= kFadeFromScale) {
        // The opacity falls evenly from 1 at scale 1.2 to 0 at scale 1; at 1.1 it is 0.5.
        movie->SetOpacity(1.0f - (kFadeFromScale - scaleX) / (kFadeFromScale - 1.0f));
    }
}

void Item::OnEnterState(int32_t state)
{
    if (state == kGrowing) {
        StartFoundAnimation();
    }
}

void Item::OnExitState(int32_t state)
{
    if (state != kShrinking) {
        return;
    }
    const bool anyAlive = std::any_of(m_FoundEffects.begin(), m_FoundEffects.end(),
                                      [](const WeakHandle& handle) { return handle.IsValid(); });
    if (anyAlive) {
        m_FoundEffects.clear();
    }
    // The win is checked on leaving the shrinking state, not in OnFound, so the last item can
    // finish its animation first.
    m_Board.CheckWin();
}

void Item::OnUpdateState(int32_t state)
{
    if (state == kGrowing || state == kShrinking) {
        StepFoundAnimation(state == kGrowing);
    }
}

} // namespace Petalwick
