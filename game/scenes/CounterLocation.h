#pragma once

#include <vector>

#include "game/scenes/CollectionCounters.h"
#include "game/scenes/LocationPanel.h"

namespace Petalwick {

// A location where the player collects several kinds of objects, each kind counted down (or up)
// by its own counter and shown by its movie under the panel's "list". An object is a zone whose
// script ends with disable_zone; the start of its id tells its kind. A kind at 0 takes no more:
// further zones of it neither count nor lower the scene's items to win. Once everything is
// collected the location wins, and every counter goes to -1 so that it wins only once.
class CounterLocation : public LocationPanel {
public:
    // The zone that some locations hide a letter behind, ticked off apart from the counters.
    static constexpr char16_t kLetterZone[] = u"click_letter";
    // The scene's icon on the map once a location turns it into a puzzle.
    static constexpr int32_t kPuzzleIcon = 3;

    void Reset() override;
    void CheckCompletion(Popup& popup) override;
    void OnAction(PopupAction& action, Puzzle* puzzle) override;

    const CollectionCounters& GetCounters() const { return m_Counters; }
    bool IsLetterFound() const { return m_LetterFound; }

protected:
    // A scene total below 0 leaves the scene's items to win alone; a number text names the
    // panel's text that shows them.
    CounterLocation(std::vector<CollectionCounters::Kind> kinds, int32_t sceneTotal, const char16_t* numberText,
                    bool hasLetter);

    void ReadMembers(const KavellEngine::XmlNode& element) override;
    void WriteMembers(KavellEngine::XmlNode& element) const override;
    void OnPanelReady() override;

    // A further condition of the win, and the win itself.
    virtual bool MayWin() const { return true; }
    virtual void Win(Puzzle* puzzle) = 0;
    // One object of the kind, from the zone or event of that id: counted when the counter is
    // above 0, shown either way.
    virtual void OnCollected(int kind, const KavellEngine::String& id);
    virtual void ShowNumberText();
    // Members some locations save after their counters, and show at ready.
    virtual void ReadExtraMembers(const KavellEngine::XmlNode&) {}
    virtual void WriteExtraMembers(KavellEngine::XmlNode&) const {}
    virtual void ShowExtras() {}

    // The kind of that id, if any, collects one.
    void Collect(const KavellEngine::String& id);
    void ShowCounter(int kind);
    void ShowLetterTick();
    KavellEngine::Instance_Movie* GetKindMovie(int kind) const;

    CollectionCounters m_Counters;
    int32_t m_SceneTotal;
    const char16_t* m_NumberText;
    bool m_HasLetter;
    bool m_LetterFound = false;
};

} // namespace Petalwick
