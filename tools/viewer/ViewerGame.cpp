#include "tools/viewer/ViewerGame.h"

#include <cstdio>
#include <string>

#include "engine/core/PathUtil.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/fs/FileSystem.h"

using namespace KavellEngine;

namespace KavellViewer {

ViewerGame::ViewerGame(EngineManager& engine, const String& movie, const String& package, const String& packageFolder)
    : m_Engine(engine), m_Movie(movie), m_Package(package), m_PackageFolder(packageFolder)
{
}

// Why a package may not load, told before the engine tries, so the message can name the cause.
bool ViewerGame::CheckPackagePaths() const
{
    const std::string package = m_Package.ToUtf8();
    const std::string folder = m_PackageFolder.ToUtf8();
    if (!IsContainedRelativePath(m_Package.View()) || !IsContainedRelativePath(m_PackageFolder.View())) {
        std::fprintf(stderr, "kavell_viewer: the package \"%s\" and its folder \"%s\" must be relative paths inside the "
                             "data folder\n", package.c_str(), folder.c_str());
        return false;
    }
    // The engine has made the data folder current; names match as the file manager matches them.
    const std::string archive = AddDatExtension(m_Package).ToUtf8();
    if (!Platform::Fs::IsFolder(Platform::Fs::ResolvePath(folder)) && !Platform::Fs::IsFile(Platform::Fs::ResolvePath(archive))) {
        std::fprintf(stderr, "kavell_viewer: the data folder holds neither the package folder \"%s\" nor the archive \"%s\"\n",
                     folder.c_str(), archive.c_str());
        return false;
    }
    return true;
}

bool ViewerGame::Initialize()
{
    m_Started = true;
    if (!CheckPackagePaths()) {
        return false;
    }
    if (!m_Engine.LoadPackage(m_Package, m_PackageFolder, true, false)) {
        std::fprintf(stderr,
                     "kavell_viewer: the package \"%s\" did not load: libraries.xml is missing, a library file is "
                     "missing or malformed, or a timeline names an unknown definition\n",
                     m_Package.ToUtf8().c_str());
        return false;
    }
    UserInterface* ui = UserInterface::Get();
    if (!ui || !ui->GetRoot() || !ui->GetDefinitionLibrary()) {
        std::fprintf(stderr, "kavell_viewer: the user interface did not start\n");
        return false;
    }
    Definition_Base* definition = FindDefinition(m_Movie, -1, *ui->GetDefinitionLibrary());
    if (!definition) {
        std::fprintf(stderr, "kavell_viewer: the package \"%s\" has no definition named \"%s\"\n", m_Package.ToUtf8().c_str(),
                     m_Movie.ToUtf8().c_str());
        return false;
    }
    if (!dynamic_cast<Definition_Movie*>(definition)) {
        std::fprintf(stderr, "kavell_viewer: \"%s\" is not a movie definition\n", m_Movie.ToUtf8().c_str());
        return false;
    }
    const WeakHandle handle = ui->GetRoot()->CreateChild(m_Movie, m_Movie, nullptr);
    Instance_Base* movie = handle.GetAs<Instance_Base>();
    if (!movie) {
        std::fprintf(stderr, "kavell_viewer: the movie \"%s\" could not be made\n", m_Movie.ToUtf8().c_str());
        return false;
    }
    // Screens are drawn from their origin down and right; a movie drawn round its origin (a
    // sprite with its registration point at its centre) would show only a quarter at (0, 0).
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    movie->GetBounds(left, top, right, bottom);
    if (left < 0 || top < 0) {
        movie->SetPosition(m_Engine.GetScreenWidth() * 0.5f, m_Engine.GetScreenHeight() * 0.5f);
    }
    return true;
}

} // namespace KavellViewer
