// kavell_viewer <data folder> <movie definition> [package name] [package folder]
//
// Opens the engine's window on the data folder, loads the package (by default "data" from the
// loose folder "input") and plays the named movie until the window is closed.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/CommandLine.h"
#include "engine/core/TextConvert.h"
#include "engine/runtime/EngineManager.h"
#include "tools/viewer/ViewerGame.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: kavell_viewer <data folder> <movie definition> [package name] [package folder]\n"
                             "  package name defaults to \"data\", package folder to \"input\"\n");
        return 1;
    }
    std::error_code error;
    const std::filesystem::path dataFolder = std::filesystem::absolute(argv[1], error);
    if (error || !std::filesystem::is_directory(dataFolder, error)) {
        std::fprintf(stderr, "kavell_viewer: the data folder \"%s\" does not exist\n", argv[1]);
        return 1;
    }
    const KavellEngine::String movie = KavellEngine::Utf8ToWide(argv[2]);
    const KavellEngine::String package = KavellEngine::Utf8ToWide(argc > 3 ? argv[3] : "data");
    const KavellEngine::String packageFolder = KavellEngine::Utf8ToWide(argc > 4 ? argv[4] : "input");

    KavellEngine::CommandLine::SetProcessArguments(argc, argv);

    KavellEngine::SKavellGameInitParams params;
    params.title = KavellEngine::String(u"Kavell Viewer");
    params.iconId = 101;
    params.width = 1024;
    params.height = 768;
    // A dark grey, so that the edges of a movie and an empty frame can both be told from black.
    params.backgroundColour = 0x303030;
    params.workingFolder = KavellEngine::Utf8ToWide(dataFolder.string());

    int exitCode = 1;
    {
        KavellEngine::EngineManager engine;
        KavellViewer::ViewerGame game(engine, movie, package, packageFolder);
        if (engine.Initialize(params, &game)) {
            engine.Run();
            engine.SavePrefsAndShutdown();
            exitCode = 0;
        }
    }
    return exitCode;
}
