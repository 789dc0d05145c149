/*
 * Builds definition libraries as XML text and runs casino mini-games on a clock that moves only
 * when a test steps it. The builder calls chain: a movie is opened, entries, routes and texts go
 * into it, and the next movie closes it. The finished library and meta texts are parsed and loaded
 * by the world's set-up, after which popups can be made from the definitions and stepped.
 */
#include "tests/game/minigames/CasinoWorld.h"

#include "engine/core/TextConvert.h"
#include "tests/support/GameDriver.h"

namespace PetalwickTest {

using namespace KavellEngine;

LibraryText& LibraryText::Movie(const std::string& name, int length, const std::string& className)
{
    // m_Open holds the current movie without its end tag, so that entries can still be appended;
    // the tag is added only when the next movie starts.
    if (!m_Open.empty()) {
        m_Definitions += m_Open + "</Definition>";
    }
    m_Open = "<Definition type='movie' name='" + name + "' length='" + std::to_string(length) + "' fps='30'>";
    // Depths count within one movie: its first entry gets 1, the next 2, so later entries have the
    // higher depth.
    m_Depth = 0;
    // A movie given no class name gets no meta entry at all.
    if (!className.empty()) {
        m_Meta += "<Definition name='" + name + "'><Nuggets><MovieClassNugget><MovieClassName>" + className +
                  "</MovieClassName></MovieClassNugget></Nuggets></Definition>";
    }
    return *this;
}

LibraryText& LibraryText::Entry(const std::string& instance, const std::string& definition, int x, int y, int create,
                                int death)
{
    // Needs an open movie, and the names go in unescaped, so a quote, an ampersand or an angle
    // bracket would break the XML. The transform is an identity matrix followed by the offset x y.
    m_Open += "<Instance type='library' instancename='" + instance + "' definition='" + definition + "' depth='" +
              std::to_string(++m_Depth) + "' create='" + std::to_string(create) + "' death='" + std::to_string(death) +
              "' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 " +
              std::to_string(x) + " " + std::to_string(y) + "'/></Instance>";
    return *this;
}

LibraryText& LibraryText::Route(const std::string& instance, const std::string& definition,
                                const std::vector<std::pair<int, int>>& points)
{
    m_Open += "<Instance type='library' instancename='" + instance + "' definition='" + definition + "' depth='" +
              std::to_string(++m_Depth) + "' create='0' death='16' regx='0' regy='0'>";
    for (const auto& [x, y] : points) {
        m_Open += "<Frame alpha='100' transform='1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + "'/>";
    }
    m_Open += "</Instance>";
    return *this;
}

LibraryText& LibraryText::Text(const std::string& instance, int x, int y)
{
    m_Open += "<Instance type='text' instancename='" + instance +
              "' text='' face='DejaVu Sans' size='12' color='0' align='left' width='150' height='16' depth='" +
              std::to_string(++m_Depth) + "' create='0' death='16' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 " +
              std::to_string(x) + " " + std::to_string(y) + "'/></Instance>";
    return *this;
}

std::string LibraryText::Library() const
{
    // The open movie is closed only in the returned text, so the builder can still take entries
    // afterwards.
    return "<library>" + m_Definitions + (m_Open.empty() ? std::string() : m_Open + "</Definition>") + "</library>";
}

std::string LibraryText::Meta() const
{
    return "<meta>" + m_Meta + "</meta>";
}

void AddRepairMachine(LibraryText& text)
{
    text.Movie("Switch", 6, "CheckBox").Movie("Light", 2).Movie("Digit", 11).Movie("Bar", 1);
    for (int i = 0; i < 5; ++i) {
        text.Entry("pb_part_" + std::to_string(i), "Light", 30 * i, 0);
    }
    text.Movie("Target", 1).Entry("digit2", "Digit").Entry("digit1", "Digit", 20, 0);
    // Machine is still open on return, so entries the caller adds next land in it.
    text.Movie("Machine", 1, "RepairMachinePuzzle").Entry("rm_progress_bar", "Bar").Entry("target_number", "Target");
    for (int i = 0; i < 5; ++i) {
        text.Entry("switch_button_" + std::to_string(i), "Switch", 60 * i, 200);
    }
}

void CasinoWorld::SetUpCasino(const LibraryText& library)
{
    // The ASSERT macros return from this function only; a caller that must stop on a failed load
    // has to check for it.
    SetUpWorld();
    XmlNode root;
    ASSERT_TRUE(root.Parse(library.Library(), false));
    ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), root));
    XmlNode meta;
    ASSERT_TRUE(meta.Parse(library.Meta(), false));
    ASSERT_TRUE(LoadDefinitionLibraries(*ui.GetDefinitionLibrary(), data.cache, nullptr, &meta, false));
}

Petalwick::MinigamePopup* CasinoWorld::MakePopup(const std::string& definition, const std::string& name)
{
    // Null when the created child is not a MinigamePopup.
    auto* popup = dynamic_cast<Petalwick::MinigamePopup*>(
        board->CreateChild(Utf8ToWide(definition), Utf8ToWide(name), Petalwick::MinigamePopup::StaticClass())
            .GetAs<Instance_Base>());
    if (popup) {
        popup->SetId(Utf8ToWide(name));
        popup->SetBoard(board);
        Step();
    }
    return popup;
}

void CasinoWorld::StepGame(int steps)
{
    for (int i = 0; i < steps; ++i) {
        // At a frequency of 60000, 1000 ticks are 1/60 s, so 60 steps make one second. The clock
        // moves first so that the timers see the new time.
        clock.time += 1000;
        timers.Update();
        ui.UpdateTree();
    }
}

std::string CasinoWorld::Shown(const Instance_Base* number)
{
    std::string text = KavellTest::GameDriver::ShownNumber(number);
    std::erase(text, ' ');
    return text;
}

std::vector<std::string> CasinoWorld::TakeScreens(bool dialogsOnly)
{
    std::vector<std::string> screens;
    for (const std::string& call : board->TakeCalls()) {
        // rfind from position 0 tests the prefix alone; calls of other kinds are left out of the
        // result.
        if (call.rfind("Dialog ", 0) == 0 || (!dialogsOnly && call.rfind("Balloon ", 0) == 0)) {
            screens.push_back(call);
        }
    }
    return screens;
}

} // namespace PetalwickTest
