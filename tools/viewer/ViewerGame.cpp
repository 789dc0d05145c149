#include "tools/viewer/ViewerGame.h"

#include "engine/core/Format.h"
#include "engine/runtime/RenderWindow.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

using namespace KavellEngine;

namespace KavellViewer {

ViewerGame::ViewerGame(EngineManager& engine, const String& movie, const String& package, const String& packageFolder)
    : m_Engine(engine), m_Movie(movie), m_Package(package), m_PackageFolder(packageFolder)
{
}

bool ViewerGame::Fail(const String& why)
{
    m_Engine.NoteStartupFailure(why);
    return false;
}

bool ViewerGame::Initialize()
{
    // Every movie is viewed under one application name, so one settings folder; the window
    // still says which movie it shows.
    if (RenderWindow* window = m_Engine.GetRenderWindow()) {
        window->GetWindow().SetTitle((m_Engine.GetApplicationName() + u" - " + m_Movie).ToUtf8());
    }
    // The engine says why a package does not load.
    if (!m_Engine.LoadPackage(m_Package, m_PackageFolder, true, false)) {
        return false;
    }
    UserInterface* ui = UserInterface::Get();
    if (!ui || !ui->GetRoot() || !ui->GetDefinitionLibrary()) {
        return Fail(u"the user interface did not start");
    }
    Definition_Base* definition = FindDefinition(m_Movie, -1, *ui->GetDefinitionLibrary());
    if (!definition) {
        return Fail(Format(u"the package \"%s\" has no definition named \"%s\"", m_Package, m_Movie));
    }
    if (!dynamic_cast<Definition_Movie*>(definition)) {
        return Fail(Format(u"\"%s\" is not a movie definition", m_Movie));
    }
    const WeakHandle handle = ui->GetRoot()->CreateChild(m_Movie, m_Movie, nullptr);
    Instance_Base* movie = handle.GetAs<Instance_Base>();
    if (!movie) {
        return Fail(Format(u"the movie \"%s\" could not be made", m_Movie));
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
