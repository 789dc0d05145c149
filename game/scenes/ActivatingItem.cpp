/*
 * Answers clicks on items whose kind decides the result. OnFound picks the next state; entering
 * kActivating starts the activation movie slowly, and the movie's end or the item's disappearance
 * leads to ActivateCompanions, which acts for one named item only. Once an activation movie is
 * set, GetInstance returns it, so visibility, hit testing and the picture all follow that movie
 * instead of the item's own.
 */
#include "game/scenes/ActivatingItem.h"

#include "engine/scene/Instance_Movie.h"
#include "game/scenes/Board.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr float kActivationSpeed = 0.2f;

} // namespace

bool ActivatingItem::IsPhone() const
{
    return m_Kind == kLogicKind && m_ItemName == u"phone";
}

WeakHandle ActivatingItem::GetInstance() const
{
    return m_ActivationMovie.IsValid() ? m_ActivationMovie : m_Instance;
}

void ActivatingItem::SetVisible(bool shown)
{
    if (auto* movie = GetInstance().GetAs<Instance_Base>()) {
        movie->SetVisible(shown);
    }
}

void ActivatingItem::Deactivate()
{
    SetVisible(false);
    SetActive(false);
}

bool ActivatingItem::OnFound()
{
    switch (m_Kind) {
    case kUseKind:
        // The item is made inactive before it starts growing.
        SetActive(false);
        ChangeState(kGrowing);
        return true;
    case kLogicKind:
        if (IsPhone()) {
            SetActive(false);
            ChangeState(kGrowing);
            ActivateCompanions();
        } else {
            // A logic item other than the phone goes through the base's removal first, then enters
            // kActivating, where OnEnterState starts its movie.
            Item::Remove();
            ChangeState(kActivating);
        }
        return true;
    case kActKind:
        // The click is taken and the item stays.
        return true;
    default:
        return false;
    }
}

bool ActivatingItem::HitTest(float x, float y)
{
    auto* movie = InstanceAs<Instance_Base>(GetInstance());
    if (!movie || !movie->GlobalToLocal(x, y)) {
        return false;
    }
    // Adding 0.5 before the cut to an integer rounds to the nearest pixel: 10.6 with an offset of
    // 2 gives 9. The offsets belong to the picture last taken by LoadActivationPicture.
    return HitsOpaqueBlock(static_cast<int32_t>(x + 0.5f - m_ActivationOffsetX),
                           static_cast<int32_t>(y + 0.5f - m_ActivationOffsetY));
}

void ActivatingItem::ActivateCompanions()
{
    if (m_ItemName != u"Clothes") {
        return;
    }
    // The boxes get the opposite of this item's active flag, so they stay off while the clothes
    // are active and switch on once they are not.
    SetActiveByName(String(u"largebox"), !m_Active);
    SetActiveByName(String(u"shoebox"), !m_Active);
    if (!m_Active) {
        GotoFirstState();
    }
}

void ActivatingItem::GotoFirstState()
{
    if (auto* movie = InstanceAs<Instance_Movie>(m_ActivationMovie)) {
        movie->GotoLabel(String(u"state1"));
    }
    LoadActivationPicture();
}

void ActivatingItem::LoadActivationPicture()
{
    m_Outline.clear();
    auto* movie = InstanceAs<Instance_Movie>(GetInstance());
    if (movie && !movie->GetChildren().empty()) {
        const KavellEngine::InstancePointerList& children = movie->GetChildren();
        // With two or more children the second one is the picture; a lone child is used as it is.
        Instance_Base* picture = children.size() > 1 ? children[1] : children[0];
        TakePicture(*picture, m_ActivationOffsetX, m_ActivationOffsetY);
    }
    // The mask is rebuilt even when no picture was found, so the area of an earlier picture does
    // not linger.
    BuildHitMask();
}

void ActivatingItem::OnTimelineStop(const WeakHandle&)
{
    if (m_Kind == kLogicKind) {
        ActivateCompanions();
    }
}

void ActivatingItem::OnEnterState(int32_t state)
{
    Item::OnEnterState(state);
    if (state != kActivating) {
        return;
    }
    if (auto* movie = InstanceAs<Instance_Movie>(m_ActivationMovie)) {
        movie->SetFrameMultiplier(kActivationSpeed);
        movie->SetPlaying(true);
    }
    // The curtain's shadow is a separate movie and must start at the same speed to keep step with
    // the curtain.
    if (m_ItemName == u"Bathroom_curtain") {
        if (auto* shadow = ChildAs<Instance_Movie>(GetMovie(), u"curtain_shadow")) {
            shadow->SetFrameMultiplier(kActivationSpeed);
            shadow->SetPlaying(true);
        }
    }
}

void ActivatingItem::OnUpdateState(int32_t state)
{
    Item::OnUpdateState(state);
    // The flag lets this happen once, however many updates arrive in kGone.
    if (state == kGone && IsItemList() && !m_CompanionsDone) {
        m_CompanionsDone = true;
        ActivateCompanions();
    }
}

} // namespace Petalwick
