#pragma once

#include "engine/core/String.h"

namespace KavellEngine {

class Definition_Image;
class Definition_Movie;
class Instance_Base;
class RInstanceClass;

// Makes the instances of the scene graph from definitions. The instance tree provides it and
// hands it to the definition library; without one, definitions make no instances.
class IInstanceFactory {
public:
    virtual ~IInstanceFactory() = default;
    virtual Instance_Base* CreateImageInstance(const Definition_Image& definition, const String& instanceName) = 0;
    // The class is the caller's, or null.
    virtual Instance_Base* CreateMovieInstance(const Definition_Movie& definition, const String& instanceName,
                                               RInstanceClass* instanceClass) = 0;
};

} // namespace KavellEngine
