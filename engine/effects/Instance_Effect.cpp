/*
 * Wraps one particle effect as an instance: its owner advances it through UpdateEffect, and Draw
 * renders it under the combined transform. While waiting, the effect stands still yet counts as
 * alive, until a timer or SetWaiting releases it. Scripts steer it through a target point and one
 * selected particle, held as a reference that is resolved again at each use. Without an effect the
 * methods do nothing or return zero or false.
 */
#include "engine/effects/Instance_Effect.h"

#include "engine/effects/bindings/EffectBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Instance_Effect, Instance_Base, u"Effect", &RegisterInstanceEffectScript)

namespace {

constexpr float kPlane = 1000000.0f;

} // namespace

Instance_Effect::~Instance_Effect()
{
    m_Effect.reset();
    if (TimerManager* timers = TimerManager::Get()) {
        // The timer was created with this instance as its listener, so it is marked deleted before
        // the listener goes.
        if (Timer* timer = timers->GetTimer(m_StartTimer)) {
            timer->deleted = true;
        }
    }
}

void Instance_Effect::Init(const String& name)
{
    Instance_Base::Init(name);
    m_Kind = kKindEffect;
}

void Instance_Effect::UpdateBounds()
{
    // Fixed corners, 2000000 units apart on each axis, that take no account of where the particles
    // are.
    m_Corners[0] = {kPlane, kPlane};
    m_Corners[1] = {kPlane, -kPlane};
    m_Corners[2] = {-kPlane, kPlane};
    m_Corners[3] = {-kPlane, -kPlane};
}

void Instance_Effect::Draw(const Matrix3& parentMatrix, float parentOpacity)
{
    // Hiding affects drawing only: UpdateEffect does not look at visibility, so a hidden effect
    // keeps running.
    if (!m_Visible || !m_Effect) {
        return;
    }
    Matrix3 world;
    Matrix3Multiply(parentMatrix, GetLocalMatrix(), world);
    FlushCanvasLayer(world, 0);
    m_Effect->Draw(world, m_Opacity * parentOpacity, m_Material);
    FlushCanvasLayer(world, 1);
}

void Instance_Effect::CopyFrom(const Instance_Base& other)
{
    Instance_Base::CopyFrom(other);
    const auto* source = dynamic_cast<const Instance_Effect*>(&other);
    // The selection refers to a particle of the effect about to be replaced, so it is cleared
    // first.
    m_SelectedParticle = {};
    m_Effect = source && source->m_Effect ? source->m_Effect->Clone() : nullptr;
}

void Instance_Effect::OnTimer(WeakHandle timer)
{
    // Only the latest start timer counts. StartAfterDelay overwrites the handle, so an earlier
    // timer that still fires is ignored.
    if (timer == m_StartTimer) {
        m_Waiting = false;
    }
}

void Instance_Effect::SetEffectOwner()
{
    if (m_Effect) {
        m_Effect->SetOwnerHandle(m_Handle.AsEffect());
    }
}

bool Instance_Effect::UpdateEffect(float dt)
{
    if (m_Waiting) {
        // Returning true keeps UpdateEffectInstance from taking a waiting effect for a finished
        // one. No time passes for the effect meanwhile.
        return true;
    }
    // Without an effect the result is false, which counts as finished.
    return m_Effect && m_Effect->Update(dt);
}

void Instance_Effect::StartAfterDelay(float seconds)
{
    if (TimerManager* timers = TimerManager::Get()) {
        m_StartTimer = timers->CreateTimer(seconds, this);
    }
    // Set even when no timer could be made; the effect then waits for SetWaiting(false).
    m_Waiting = true;
}

void Instance_Effect::SetTargetPosition(float x, float y)
{
    if (m_Effect) {
        m_Effect->SetTarget(x, y);
    }
}

void Instance_Effect::SetTargetX(float x)
{
    if (m_Effect) {
        // Passes the current y back in, because the effect sets both coordinates together.
        m_Effect->SetTarget(x, m_Effect->GetTargetY());
    }
}

void Instance_Effect::SetTargetY(float y)
{
    if (m_Effect) {
        m_Effect->SetTarget(m_Effect->GetTargetX(), y);
    }
}

float Instance_Effect::GetTargetX() const
{
    return m_Effect ? m_Effect->GetTargetX() : 0.0f;
}

float Instance_Effect::GetTargetY() const
{
    return m_Effect ? m_Effect->GetTargetY() : 0.0f;
}

uint32_t Instance_Effect::GetLiveParticleCount() const
{
    return m_Effect ? static_cast<uint32_t>(m_Effect->GetLiveParticleCount()) : 0;
}

bool Instance_Effect::SelectRootOf(const EffectTemplate* effectTemplate)
{
    EffectParticle* root = effectTemplate ? effectTemplate->GetAutoEmitParticle() : nullptr;
    // A failed lookup clears the earlier selection, so later position and velocity calls do
    // nothing instead of moving the old particle.
    m_SelectedParticle = root ? root->MakeRef() : ParticleRef {};
    return root != nullptr;
}

bool Instance_Effect::SelectRootParticle()
{
    // With no effect at all, SelectRootOf is not reached and the selection stays as it was.
    return m_Effect && SelectRootOf(m_Effect->FindAutoEmitTemplate());
}

bool Instance_Effect::SelectAutoEmitParticle(const String& templateName)
{
    return m_Effect && SelectRootOf(m_Effect->FindTemplate(templateName.View()));
}

bool Instance_Effect::DestroyAutoEmitParticle(const String& templateName)
{
    EffectTemplate* effectTemplate = m_Effect ? m_Effect->FindTemplate(templateName.View()) : nullptr;
    EffectParticle* root = effectTemplate ? effectTemplate->GetAutoEmitParticle() : nullptr;
    if (!root) {
        return false;
    }
    // The selection is not cleared here, even if it refers to this particle.
    effectTemplate->KillParticle(*root);
    return true;
}

void Instance_Effect::SetSelectedParticlePosition(float x, float y, bool relative)
{
    EffectParticle* particle = m_SelectedParticle.Get();
    if (!particle) {
        return;
    }
    if (relative) {
        const Matrix3& local = GetLocalMatrix();
        // Elements 6 and 7 hold the translation. With a translation of (30, 10), the point (100,
        // 50) becomes (70, 40); rotation and scale are not undone.
        x -= local[6];
        y -= local[7];
    }
    particle->x = x;
    particle->y = y;
}

void Instance_Effect::SetSelectedParticleVelocity(float vx, float vy)
{
    if (EffectParticle* particle = m_SelectedParticle.Get()) {
        particle->velocityX = vx;
        particle->velocityY = vy;
    }
}

} // namespace KavellEngine
