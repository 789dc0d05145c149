/*
 * Keeps the definition's own nuggets and class override; nuggets for a named instance are ignored
 * here, and Definition_Movie handles them.
 */
#include "engine/scene/Definition_Base.h"

namespace KavellEngine {

Definition_Base::~Definition_Base() = default;

void Definition_Base::LoadNuggets(const XmlNode& nuggets, const String& instanceName)
{
    if (instanceName.IsEmpty()) {
        LoadNuggetList(m_Nuggets, m_ClassOverride, &nuggets);
    }
}

void Definition_Base::ClearNuggets()
{
    ClearNuggetList(m_Nuggets);
}

} // namespace KavellEngine
