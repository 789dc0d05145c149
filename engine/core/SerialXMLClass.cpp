/*
 * Supplies do-nothing defaults, so a plain base record can fill a list slot.
 */
#include "engine/core/SerialXMLClass.h"

namespace KavellEngine {

bool SerialXMLClass::Write(XmlNode&)
{
    return false;
}

bool SerialXMLClass::Read(const XmlNode&)
{
    return false;
}

} // namespace KavellEngine
