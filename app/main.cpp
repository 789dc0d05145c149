/*
 * Starts the program: takes the command line, answers a help request without creating an engine,
 * and otherwise runs the game to its end.
 */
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
    Petalwick::FillGameInitParams(params);

    // Stays 1 unless initialisation succeeds. The inner scope destroys the game first, then the
    // engine, before the return.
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
