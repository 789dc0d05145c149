#include "engine/runtime/EngineManager.h"

#include "engine/core/FSCompressedSource.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/PathUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

bool EngineManager::LoadPackage(const String& name, const String& folder, bool checkReferences, bool sourcesOnly)
{
    FileManager* files = FileManager::Get();
    // Package names come from the game's data and become paths.
    if (!files || !IsContainedRelativePath(name.View()) || !IsContainedRelativePath(folder.View())) {
        return false;
    }
    files->ClearRestriction();
    if (!files->HasSource(name)) {
        files->AddSource(std::make_unique<FSCompressedSource>(AddDatExtension(name), name));
        files->AddSource(std::make_unique<FSLooseFiles>(folder + u"\\", name));
    }
    if (sourcesOnly) {
        return true;
    }
    // Without a source of its own the package's libraries would be read from another package.
    XmlCache* cache = XmlCache::Get();
    UserInterface* ui = UserInterface::Get();
    bool loaded = false;
    const bool restricted = files->RestrictTo(name);
    if (folder == u"input" && m_Audio) {
        m_Audio->LoadConfig();
    }
    if (restricted && cache && ui && ui->GetDefinitionLibrary()) {
        const String librariesName(u"libraries.xml");
        const String metaName(u"libraries_meta.xml");
        cache->Unload(librariesName);
        if (const XmlNode* libraries = cache->Get(librariesName)) {
            cache->Unload(metaName);
            const XmlNode* meta = cache->Get(metaName);
            loaded = LoadDefinitionLibraries(*ui->GetDefinitionLibrary(), *cache, libraries, meta, checkReferences);
        }
    }
    files->ClearRestriction();
    return loaded;
}

} // namespace KavellEngine
