/*
 * Registers a package's archive and loose folder as file sources and, unless only the sources are
 * wanted, loads its definition libraries. While the libraries are read, the file manager is
 * restricted to this one package, and the restriction is lifted again on success and on failure.
 * Failures go through one local helper, which notes the reason and returns false.
 */
#include "engine/runtime/EngineManager.h"

#include "engine/core/FSCompressedSource.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Format.h"
#include "engine/core/PathUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

bool EngineManager::LoadPackage(const String& name, const String& folder, bool checkReferences, bool sourcesOnly)
{
    const auto fail = [&](const String& why) {
        NoteStartupFailure(Format(u"the package \"%s\" did not load: %s", name, why));
        return false;
    };
    FileManager* files = FileManager::Get();
    // Package names come from the game's data and become paths.
    if (!IsContainedRelativePath(name.View()) || !IsContainedRelativePath(folder.View())) {
        return fail(Format(u"its name and its folder \"%s\" must be relative paths inside the data folder", folder));
    }
    if (!files) {
        return fail(u"there is no file manager");
    }
    files->ClearRestriction();
    // Loading a package again adds no second pair of sources. It also keeps the folder from the
    // first call, even if another one is passed now.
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
    if (!cache || !ui || !ui->GetDefinitionLibrary()) {
        return fail(u"there is no user interface to take its libraries");
    }
    const bool restricted = files->RestrictTo(name);
    // Only the folder named input brings an audio configuration. The audio service may not exist
    // yet, in which case this is skipped.
    if (folder == u"input" && m_Audio) {
        m_Audio->LoadConfig();
    }
    String failure;
    if (restricted) {
        const String librariesName(u"libraries.xml");
        const String metaName(u"libraries_meta.xml");
        // The cache is keyed by file name, and packages use the same two names. Without the
        // unloading, a copy read from an earlier package could be returned here.
        cache->Unload(librariesName);
        if (const XmlNode* libraries = cache->Get(librariesName)) {
            cache->Unload(metaName);
            const XmlNode* meta = cache->Get(metaName);
            // The meta node may be null and is passed on as it is. On failure the loader writes
            // its reason into the string reported at the end.
            if (LoadDefinitionLibraries(*ui->GetDefinitionLibrary(), *cache, libraries, meta, checkReferences, &failure)) {
                files->ClearRestriction();
                return true;
            }
        } else {
            failure = Format(u"neither the archive %s nor the folder %s/ holds a readable libraries.xml",
                             AddDatExtension(name), folder);
        }
    } else {
        failure = u"it has no file source of its own";
    }
    files->ClearRestriction();
    return fail(failure);
}

} // namespace KavellEngine
