#include <cstdio>

#include "engine/core/CommandLine.h"
#include "engine/runtime/EngineManager.h"
#include "game/shell/KavellGameInstance.h"

int main(int argc, char** argv)
{
    KavellEngine::CommandLine::SetProcessArguments(argc, argv);
    if (KavellEngine::CommandLine::WantsHelp()) {
        std::fputs(KavellEngine::CommandLine::Usage("petalwick").c_str(), stdout);
        return 0;
    }

    KavellEngine::SKavellGameInitParams params;
    params.title = KavellEngine::String(u"Petalwick - Glimmerton");
    params.iconId = 101;
    params.width = 1024;
    params.height = 768;
    params.backgroundColour = 0xffffff;

    int exitCode = 1;
    {
        KavellEngine::EngineManager engine;
        Petalwick::KavellGameInstance game;
        if (engine.Initialize(params, &game)) {
            engine.Run();
            engine.SavePrefsAndShutdown();
            exitCode = 0;
        }
    }
    return exitCode;
}
