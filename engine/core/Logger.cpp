/*
 * Builds log lines and sends them to a UTF-16 file, standard error and a coloured console stream,
 * whichever are in use. The logger's lines pass through WriteLine; a notice goes to standard error
 * first and then through it with the filter off. Console commands arrive in OnCommand and change
 * the channel mask and the text filter. WriteLine itself tests the filter but not the mask, and
 * uses the channel just to pick a colour.
 */
#include "engine/core/Logger.h"

#include "engine/core/Console.h"
#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

struct NamedChannel {
    const char16_t* name;
    uint32_t bits;
};

constexpr NamedChannel kChannelNames[] = {
    {u"resources", kLogResources}, {u"time", kLogTime},     {u"library", kLogLibrary},
    {u"event", kLogEvent},         {u"fs", kLogFs},         {u"xml", kLogXml},
    {u"ui", kLogUi},               {u"audio", kLogAudio},   {u"Instances", kLogInstances},
    {u"game", kLogGame},           {u"lua", kLogLua},       {u"engine", kLogEngine},
};

// The terminal colour of a channel: red for errors, yellow for warnings, green for the game,
// cyan for scripts, the default colour for the rest.
const char* TerminalColour(uint32_t channel)
{
    switch (channel) {
    case kLogError:
    case 0x4: return "\x1b[91m";
    case kLogWarning: return "\x1b[33m";
    case kLogGame: return "\x1b[92m";
    case kLogLua: return "\x1b[96m";
    default: return "\x1b[37m";
    }
}

} // namespace

Logger::Logger() = default;

Logger::~Logger()
{
    CloseFile();
}

// An unknown name gives 0, which leaves the mask as it is both when OnCommand sets bits and when
// it clears them.
uint32_t Logger::ChannelFromName(const String& name)
{
    for (const NamedChannel& channel : kChannelNames) {
        if (EqualsNoCase(name.View(), channel.name)) {
            return channel.bits;
        }
    }
    return 0;
}

void Logger::RegisterConsoleFunctions(Console& console)
{
    console.RegisterFunction(String(u"log.enable"), 1, this);
    console.RegisterFunction(String(u"log.enableall"), 0, this);
    console.RegisterFunction(String(u"log.disable"), 1, this);
    console.RegisterFunction(String(u"log.disableall"), 0, this);
    console.RegisterFunction(String(u"log.filteron"), 1, this);
    console.RegisterFunction(String(u"log.filteroff"), 0, this);
}

void Logger::OnCommand(const StringList& args)
{
    const String& command = ConsoleArg(args, 0);
    // The name "rendering" is resolved here because the name table has no entry for it.
    auto channelBits = [&] {
        const String& name = ConsoleArg(args, 1);
        return EqualsNoCase(name.View(), u"rendering") ? uint32_t(kLogRendering) : ChannelFromName(name);
    };
    if (command == u"log.enable") {
        if (args.size() > 1) m_ChannelMask |= channelBits();
    } else if (command == u"log.enableall") {
        m_ChannelMask = 0xFFFFFFFF;
    } else if (command == u"log.disable") {
        if (args.size() > 1) m_ChannelMask &= ~channelBits();
    } else if (command == u"log.disableall") {
        m_ChannelMask = 0;
    } else if (command == u"log.filteron") {
        // The size test guards args[1], which does not exist when the command comes without a
        // parameter.
        if (args.size() > 1) m_Filter = args[1];
    } else if (command == u"log.filteroff") {
        m_Filter.Clear();
    }
}

bool Logger::OpenFile(const std::string& path)
{
    // The old file is closed first, so a failed open leaves the logger without a file.
    CloseFile();
    // Binary mode prevents the line-end translation of Windows, which would break up the two-byte
    // units WriteLine writes.
    m_File = std::fopen(path.c_str(), "wb");
    return m_File != nullptr;
}

void Logger::CloseFile()
{
    if (m_File) {
        std::fclose(m_File);
        m_File = nullptr;
    }
}

void Logger::WriteNotice(const char* sourceFile, int line, const String& message)
{
    std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
    std::fflush(stderr);
    WriteLine(sourceFile, kLogError, line, message, false);
}

void WriteNotice(const char* sourceFile, int line, const String& message)
{
    if (Logger* logger = Logger::Get()) {
        logger->WriteNotice(sourceFile, line, message);
    } else {
        std::fprintf(stderr, "%s\n", message.ToUtf8().c_str());
        std::fflush(stderr);
    }
}

void Logger::WriteLine(const char* sourceFile, uint32_t channel, int line, const String& message, bool filtered)
{
    String text;
    if (sourceFile) {
        std::string_view file(sourceFile);
        const size_t slash = file.find_last_of("/\\");
        if (slash != std::string_view::npos) {
            file.remove_prefix(slash + 1);
        }
        text = line ? Format(u"%S(%d): ", file, line) : Format(u"%S: ", file);
    } else if (line) {
        text = Format(u"%d: ", line);
    }
    text += message.View();
    text.Truncate(kLineBuffer - 1);
    if (text.At(text.Length() - 1) != u'\n' || text.IsEmpty()) {
        // Two more units are given up here so that the text with its added line end still has at
        // most kLineBuffer - 1.
        text.Truncate(kLineBuffer - 3);
        text += u"\r\n";
    }

    // The filter sees the finished text, so it can match the file name as well as the message. A
    // dropped line does not become m_LastLine either.
    if (filtered && !m_Filter.IsEmpty() && text.Find(m_Filter.View()) == String::npos) {
        return;
    }
    m_LastLine = text;

    if (m_File) {
        std::string bytes;
        bytes.reserve(text.Length() * 2);
        for (char16_t unit : text.View()) {
            // Low byte first, whatever the machine's own order: u'A' (0x0041) is written as 41 00.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        std::fwrite(bytes.data(), 1, bytes.size(), m_File);
        // Flushing each line keeps it from being lost in the stream's buffer if the program
        // crashes.
        std::fflush(m_File);
    }
    if (m_DebuggerOutput || m_Console) {
        const std::string utf8 = text.ToUtf8();
        // A notice is on standard error already.
        if (m_DebuggerOutput && filtered) {
            std::fputs(utf8.c_str(), stderr);
        }
        if (m_Console) {
            std::fputs(TerminalColour(channel), m_Console);
            std::fputs(utf8.c_str(), m_Console);
            std::fputs("\x1b[0m", m_Console);
            std::fflush(m_Console);
        }
    }
}

} // namespace KavellEngine
