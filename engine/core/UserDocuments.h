#pragma once

#include <memory>

#include "engine/core/SaveStore.h"

namespace KavellEngine {

// A document the user's own files hold (the preferences) as the save store reads it. One that is
// there but cannot be read is renamed aside with a log line, as the profile store is: it is not
// read again at every start, and the next save cannot overwrite what the player may still want.
std::unique_ptr<XmlNode> LoadUserDocument(SaveStore& store, const String& fileName, SaveFolder folder);

} // namespace KavellEngine
