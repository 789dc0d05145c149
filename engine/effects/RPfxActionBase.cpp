/*
 * Reads an effect action's time source from XML and copies the base fields between actions.
 */
#include "engine/effects/RPfxActionBase.h"

#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine::Effects {

KAVELL_IMPLEMENT_BASE_CLASS(RPfxActionBase, RObject)

bool RPfxActionBase::Load(const XmlNode& element)
{
    // A missing TimeSource, or a text that is neither name, keeps the current value and still
    // counts as loaded.
    if (const XmlNode* source = element.FindChild(u"TimeSource")) {
        if (EqualsNoCase(source->GetText().View(), u"Self")) {
            m_TimeSource = kTimeSourceSelf;
        } else if (EqualsNoCase(source->GetText().View(), u"Emitter")) {
            m_TimeSource = kTimeSourceEmitter;
        }
    }
    return true;
}

void RPfxActionBase::CopyTo(RPfxActionBase& other) const
{
    // The owner is not copied: the receiving action stays with its own template.
    other.m_Index = m_Index;
    other.m_Label = m_Label;
    other.m_StartTime = m_StartTime;
    other.m_TimeSource = m_TimeSource;
}

} // namespace KavellEngine::Effects
