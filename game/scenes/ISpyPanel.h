#pragma once

#include <cstdint>
#include <vector>

#include "game/scenes/GamePanel.h"

namespace Petalwick {

// The side panel of a find-list scene: up to 18 rows with the names still to find (found ones
// greyed), a hover popup with the whole name of one that had to be cut, and the number of items
// still needed to win, under the time, money and buttons of every panel.
class ISpyPanel : public GamePanel {
    KAVELL_DECLARE_INSTANCE_CLASS(ISpyPanel)

    // The rows the panel's list shows.
    static constexpr int32_t kRows = 18;
    // Below a cut name's text its popup answers the pointer this far.
    static constexpr float kHoverHeight = 14.0f;
    static constexpr uint32_t kUnfoundColour = 0x000f64;
    static constexpr uint32_t kFoundColour = 0x7792ae;
    static constexpr uint32_t kSuperClueColour = 0x0000ff;
    static constexpr uint32_t kCountColour = 0xbf1d4f;

    // What one row shows.
    struct Row {
        KavellEngine::String text;
        KavellEngine::String fullText;
        bool superClue = false;
        bool cut = false;
        bool found = false;
    };

    int32_t GetLayoutValue() override { return m_NameWidth > 0 ? m_NameWidth : kDefaultNameWidth; }
    // The rows anew from the scene's find list.
    void SetupForScene() override;
    void OnMapButton() override;
    void Update() override;
    virtual void QueueListEntry(const KavellEngine::String& text);

    const std::vector<Row>& GetRows() const { return m_Rows; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // ButtonListener: the panel's own buttons.
    void OnButtonClicked(KavellEngine::Button* button) override { OnPanelButton(button); }

protected:
    // The row's movie as set-up found it; looked up by name only when that one has gone.
    KavellEngine::Instance_Movie* FindRow(int32_t index) const;

private:
    void QueueSuperClueEntry(const KavellEngine::String& text);
    void QueueCutEntry(const KavellEngine::String& text, const KavellEngine::String& fullText);
    void QueueCutSuperClueEntry(const KavellEngine::String& text, const KavellEngine::String& fullText);
    void ShowRow(KavellEngine::Instance_Movie& movie, const Row& row);

    int32_t m_NameWidth = 0;
    std::vector<Row> m_Rows;
    // The rows' movies found at set-up, so that the steps need not look them up by name.
    std::vector<KavellEngine::WeakHandle> m_RowMovies;
    KavellEngine::String m_CurrentShownName;
    KavellEngine::String m_CurrentFittedName;
};

} // namespace Petalwick
