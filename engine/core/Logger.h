#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/IConsoleHandler.h"
#include "engine/core/Singleton.h"

namespace KavellEngine {

class Console;

// Log channels: a line passes when its channel has a bit in the mask.
enum LogChannel : uint32_t {
    kLogError = 0x1,
    kLogWarning = 0x2,
    kLogRendering = 0x8,
    kLogResources = 0x10,
    kLogTime = 0x20,
    kLogLibrary = 0x80,
    kLogEvent = 0x100,
    kLogFs = 0x200,
    kLogXml = 0x400,
    kLogUi = 0x800,
    kLogAudio = 0x1000,
    kLogInstances = 0x2000,
    kLogGame = 0x4000,
    kLogLua = 0x8000,
    // Every channel but errors, warnings, 0x4, 0x40 and the game's.
    kLogEngine = 0xFFFFBFB8,
};

// Formats diagnostic lines ("file(line): message" and CR LF, at most 4096 characters), filters
// them by channel and text, and writes them to the outputs that are open: a UTF-16LE log file,
// standard error (in place of a debugger) and a terminal with colours. All are off at first.
class Logger : public IConsoleHandler, public Singleton<Logger> {
public:
    static constexpr size_t kLineBuffer = 4096;

    Logger();
    ~Logger() override;

    template <typename... Args>
    void Write(const char* sourceFile, uint32_t channel, int line, std::u16string_view format, const Args&... args)
    {
        if (!(channel & m_ChannelMask)) {
            return;
        }
        String message;
        FormatString(message, format, args...);
        WriteLine(sourceFile, channel, line, message);
    }
    void WriteText(const char* sourceFile, uint32_t channel, int line, std::u16string_view text)
    {
        if (channel & m_ChannelMask) {
            WriteLine(sourceFile, channel, line, String(text));
        }
    }

    // A line the user has to see (a start that failed, a game without sound): standard error
    // gets the message as one line, and the open outputs get it whatever the channels and the
    // filter say.
    void WriteNotice(const char* sourceFile, int line, const String& message);

    static uint32_t ChannelFromName(const String& name);
    void RegisterConsoleFunctions(Console& console);
    void OnCommand(const StringList& args) override;

    // Outputs. The file is created anew; false when it cannot be.
    bool OpenFile(const std::string& path);
    void CloseFile();
    void SetDebuggerOutput(bool enabled) { m_DebuggerOutput = enabled; }
    void OpenConsole(std::FILE* terminal) { m_Console = terminal; }

    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const String& GetFilter() const { return m_Filter; }
    // The last line built, for tests and the debug overlay: kept even when no output is open.
    const String& GetLastLine() const { return m_LastLine; }

private:
    void WriteLine(const char* sourceFile, uint32_t channel, int line, const String& message, bool filtered = true);

    std::FILE* m_File = nullptr;
    uint32_t m_ChannelMask = 0xFFFFFFFF;
    String m_Filter;
    bool m_DebuggerOutput = false;
    std::FILE* m_Console = nullptr;
    String m_LastLine;
};

// Writes a notice: through the logger when one exists, else to standard error alone.
void WriteNotice(const char* sourceFile, int line, const String& message);

} // namespace KavellEngine

// Writes a formatted line with this source file and line when a logger exists.
#define KAVELL_LOG(channel, ...)                                                              \
    do {                                                                                      \
        if (::KavellEngine::Logger* kavellLogger = ::KavellEngine::Logger::Get()) {           \
            kavellLogger->Write(__FILE__, (channel), __LINE__, __VA_ARGS__);                  \
        }                                                                                     \
    } while (0)

// Writes a formatted notice with this source file and line (Logger::WriteNotice).
#define KAVELL_NOTICE(...) ::KavellEngine::WriteNotice(__FILE__, __LINE__, ::KavellEngine::Format(__VA_ARGS__))
