/*
 * Loads an optional companion library and passes program events on to it. Load fills a table of
 * entry points indexed by ordinal, and the event methods look theirs up there, doing nothing when
 * it is null. They can therefore be called before Load or after it has failed.
 */
#include "engine/core/ClientDll.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/SharedLibrary.h"

namespace KavellEngine {

namespace {

constexpr uint32_t kRecordMarker = 0x0001000A;
constexpr int kStart = 1;
constexpr int kShutdown = 4;
constexpr int kMouse = 11;
constexpr int kKey = 12;
constexpr int kOptions = 19;
constexpr int kFramePresented = 27;

// The ordinal is the index itself, which is why the table has one slot more than there are entries
// and slot 0 stays unused. The caller must name the function type that belongs to the ordinal, as
// nothing checks it.
template <typename Function>
Function Entry(const std::array<void*, ClientDll::kEntryCount + 1>& entries, int ordinal)
{
    return reinterpret_cast<Function>(entries[static_cast<size_t>(ordinal)]);
}

// Written byte by byte so that the layout does not depend on the machine: 0x0001000A is stored as
// 0A 00 01 00.
void PutLittleEndian(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

ClientStartupRecord ClientStartupRecord::Make(uint16_t build, uint16_t revision)
{
    ClientStartupRecord record;
    PutLittleEndian(record.bytes + 8, kRecordMarker);
    // Kept to 16 bits, so build 7 with revision 0 gives 70000 - 65536 = 4464. It fills a four-byte
    // field whose upper two bytes stay zero.
    const auto version = static_cast<uint16_t>(uint32_t(build) * 10000u + revision);
    PutLittleEndian(record.bytes + 32, version);
    return record;
}

ClientDll::ClientDll() = default;

ClientDll::~ClientDll() = default;

bool ClientDll::Load(const std::string& folder, const ClientStartupRecord& record)
{
    // A library loaded before is let go below, and its entry points with it: none may outlive it.
    m_Entries = {};
    for (const char* name : {"KVFBClientD.so", "KVFBClient.so"}) {
        m_Library = Platform::OpenSharedLibrary(folder + name);
        if (m_Library) {
            break;
        }
    }
    if (!m_Library) {
        return false;
    }
    for (int ordinal = 1; ordinal <= kEntryCount; ++ordinal) {
        const std::string symbol = "KVFBClient_" + std::to_string(ordinal);
        m_Entries[static_cast<size_t>(ordinal)] = m_Library->Symbol(symbol.c_str());
    }
    const auto start = Entry<StartFunction>(m_Entries, kStart);
    // False also when the library has no start entry or its start refuses. The library stays
    // loaded then, so IsLoaded can be true after a failed Load.
    return start && start(&record);
}

// Only tells the library to stop; the library and its entry points are kept until the next Load or
// the destructor.
void ClientDll::Shutdown()
{
    if (const auto shutdown = Entry<TextFunction>(m_Entries, kShutdown)) {
        shutdown(u"ui");
    }
}

void ClientDll::ReportOptions(const StringList& names, const StringList& values, double time)
{
    const auto options = Entry<OptionsFunction>(m_Entries, kOptions);
    if (!options) {
        return;
    }
    // Names and values are paired by position, and what the longer list has beyond the shorter one
    // is dropped.
    const size_t count = std::min(names.size(), values.size());
    std::vector<const char16_t*> nameTexts;
    std::vector<const char16_t*> valueTexts;
    for (size_t i = 0; i < count; ++i) {
        // These pointers borrow the text of the caller's strings, so they are good only for the
        // length of the call below.
        nameTexts.push_back(names[i].CStr());
        valueTexts.push_back(values[i].CStr());
    }
    options(u"Options", time, count ? nameTexts.data() : nullptr, count ? valueTexts.data() : nullptr,
            static_cast<int32_t>(count), -1);
}

void ClientDll::MouseEvent(double time, int32_t button, bool pressed, int32_t x, int32_t y)
{
    if (const auto mouse = Entry<MouseFunction>(m_Entries, kMouse)) {
        mouse(time, u"p0", button, pressed ? 1 : 0, x, y, -1);
    }
}

void ClientDll::KeyEvent(double time, uint16_t key, bool down)
{
    if (const auto keyEntry = Entry<KeyFunction>(m_Entries, kKey)) {
        keyEntry(time, u"p0", key, down ? 1 : 0, -1);
    }
}

void ClientDll::FramePresented()
{
    if (const auto presented = Entry<NotifyFunction>(m_Entries, kFramePresented)) {
        presented();
    }
}

} // namespace KavellEngine
