#pragma once

#include <memory>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/XmlNode.h"

namespace KavellEngine {

// A record saved as XML: it writes one element per member into the element that stands for it,
// and reads its members back from such an element (SerialMembers.h holds the member format).
// Members whose element is missing keep the values the constructor gave them. The base class
// has no class record of its own and holds nothing.
class SerialXMLClass : public RObject {
public:
    // The base writes and reads nothing and answers false.
    virtual bool Write(XmlNode& element);
    virtual bool Read(const XmlNode& element);
};

// An owned list of records; entries may be null.
using SerialXMLVector = std::vector<std::unique_ptr<SerialXMLClass>>;

} // namespace KavellEngine
