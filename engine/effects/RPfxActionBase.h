#pragma once

#include <cstdint>

#include "engine/core/Reflection.h"
#include "engine/core/String.h"

namespace KavellEngine {

class XmlNode;
class EffectTemplate;
struct EffectParticle;

namespace Effects {

enum TimeSource : int32_t { kTimeSourceSelf = 0, kTimeSourceEmitter = 1 };

// One change made to the particles of a template: at their creation, their destruction, or at
// every step of a phase of their life. Created by class name from the effect file.
class RPfxActionBase : public RObject {
    KAVELL_DECLARE_CLASS(RPfxActionBase)

    // Reads the parameters from the texts of the element's children.
    virtual bool Load(const XmlNode& element);
    virtual void Apply(EffectParticle&, float, float) {}
    // Copies into another action of the same class.
    virtual void CopyTo(RPfxActionBase& other) const;
    virtual bool NeedsPostLoad() const { return false; }
    virtual void PostLoad() {}

    EffectTemplate* GetOwner() const { return m_Owner; }
    void SetOwner(EffectTemplate* owner) { m_Owner = owner; }
    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    float GetStartTime() const { return m_StartTime; }
    void SetStartTime(float time) { m_StartTime = time; }
    const String& GetLabel() const { return m_Label; }
    void SetLabel(const String& label) { m_Label = label; }
    int32_t GetTimeSource() const { return m_TimeSource; }

protected:
    EffectTemplate* m_Owner = nullptr;
    int32_t m_Index = -1;
    float m_StartTime = 0.0f;
    String m_Label;
    int32_t m_TimeSource = kTimeSourceSelf;
};

} // namespace Effects
} // namespace KavellEngine
