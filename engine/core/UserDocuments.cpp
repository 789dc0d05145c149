/*
 * Loads an XML document from the save store; when the file exists but gives no tree, it is moved
 * aside and the outcome logged, and the caller gets null.
 */
#include "engine/core/UserDocuments.h"

#include "engine/core/Logger.h"

namespace KavellEngine {

std::unique_ptr<XmlNode> LoadUserDocument(SaveStore& store, const String& fileName, SaveFolder folder)
{
    std::unique_ptr<XmlNode> root = store.LoadXml(fileName, folder);
    // A file that does not exist also leaves here, as null, without a rename or a log line.
    if (root || !store.Exists(fileName, folder)) {
        return root;
    }
    const String keptAs = store.KeepAside(fileName, folder);
    if (keptAs.IsEmpty()) {
        KAVELL_LOG(kLogError, u"The file %s cannot be read and cannot be moved aside", fileName);
    } else {
        KAVELL_LOG(kLogWarning, u"The file %s cannot be read; it is kept as %s", fileName, keptAs);
    }
    return nullptr;
}

} // namespace KavellEngine
