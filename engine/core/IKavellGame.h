#pragma once

#include <cstdint>

#include "engine/core/StringUtil.h"

namespace KavellEngine {

class RInstanceClass;

// What the engine calls in the game.
class IKavellGame {
public:
    virtual ~IKavellGame() = default;

    // The last step of start-up; false makes the start fail.
    virtual bool Initialize() = 0;
    // The window is asked to close; true lets it close and the engine quit.
    virtual bool OnCloseRequest() = 0;
    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
    // May append pairs of setting names and values to the engine's report.
    virtual void AppendSettingsReport(StringList& names, StringList& values) = 0;
    // After the message pump ended, before the engine deletes its objects.
    virtual void Shutdown() = 0;
    // Once per fixed 1/60 s step while the game runs.
    virtual void Update() = 0;
    virtual void OnDeviceRestored() = 0;
};

// The start-up record the entry point fills.
struct SKavellGameInitParams {
    String title;
    int iconId = 0;
    String reservedText;
    void* moduleInstance = nullptr;
    // The engine always creates its own top-level window on this platform.
    void* parentWindow = nullptr;
    int width = 0;
    int height = 0;
    uint32_t backgroundColour = 0; // 0xRRGGBB
    bool fullScreenAllowed = true;
    // Handed to the user interface; null means Instance_Movie.
    RInstanceClass* rootClass = nullptr;
    int userInterfaceFlags = 0;
    // Made current at start; empty means the program's own folder.
    String workingFolder;
};

} // namespace KavellEngine
