#pragma once

#include <string>
#include <vector>

#include "game/scenes/PopupPanel.h"

namespace KavellEngine {
class DefinitionLibrary;
class XmlCache;
}

namespace PetalwickTest {

// A location panel that writes down the hooks its popup calls, one line a call, and saves one
// member of its own: how often its popup opened ("m_Visits"). A saved count that is no number
// of zero or more makes it start afresh.
class RecordingPanel : public Petalwick::PopupPanel {
    KAVELL_DECLARE_INSTANCE_CLASS(RecordingPanel)

    static constexpr char16_t kDefinitions[] =
        u"<library><Definition type='movie' name='note_panel' length='1' fps='30'/>"
        u"<Definition type='movie' name='plain_panel' length='1' fps='30'/></library>";
    static constexpr char16_t kMeta[] =
        u"<meta><Definition name='note_panel'><Nuggets><MovieClassNugget><MovieClassName>RecordingPanel"
        u"</MovieClassName></MovieClassNugget></Nuggets></Definition></meta>";

    bool LoadState(const KavellEngine::XmlNode& element) override;
    void SaveState(KavellEngine::XmlNode& popupElement) const override;
    void Reset() override { visits = 0; }
    void CheckCompletion(Petalwick::Popup& popup) override;
    void OnPopupFrame(int32_t index) override { Log("Frame " + std::to_string(index)); }
    void OnAction(Petalwick::PopupAction& action, Petalwick::Puzzle* puzzle) override;
    void OnPanelEvent(std::unique_ptr<Petalwick::PopupAction> action, Petalwick::Puzzle* puzzle) override;
    void SendMessage(const KavellEngine::String& message) override;

    void Log(const std::string& line) { calls.push_back(line); }
    std::vector<std::string> TakeCalls();

    std::vector<std::string> calls;
    int32_t visits = 0;
    int32_t loads = 0;
};

// Adds the panels' definitions to the user interface's library.
bool LoadPanelDefinitions(KavellEngine::DefinitionLibrary& library, KavellEngine::XmlCache& cache);
// Adds a library file's definitions, then the nuggets of a meta file, to the library.
bool LoadDefinitions(KavellEngine::DefinitionLibrary& library, KavellEngine::XmlCache& cache,
                     const char16_t* definitions, const char16_t* meta);

} // namespace PetalwickTest
