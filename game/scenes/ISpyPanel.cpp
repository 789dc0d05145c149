/*
 * Keeps the rows of a find-list panel in step with the scene's find list. SetupForScene remembers
 * the row movies, measures the room for a name and queues a Row for each entry it finds; Update
 * then copies names and found marks from the entries into the rows by index, and ShowRow puts each
 * row on its movie. Update does nothing until both OnReady and SetupForScene have run, since they
 * set the two flags it tests.
 */
#include "game/scenes/ISpyPanel.h"

#include "engine/core/Format.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Board.h"
#include "game/scenes/bindings/SceneBindings.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ISpyPanel, GamePanel, u"ISpyPanel", &RegisterISpyPanelScript)

namespace {

// Rows count from zero, so index 0 gives "findList0" and the last of the 18 rows is "findList17".
String RowName(int32_t index)
{
    return KavellEngine::Format(u"findList%d", index);
}

} // namespace

void ISpyPanel::OnReady(const WeakHandle& handle)
{
    GamePanel::OnReady(handle);
    // The base class hears every handle, but the widgets are bound only when the panel itself is
    // ready.
    if (handle != GetHandle()) {
        return;
    }
    if (auto* eater = ChildAs<Instance_Movie>(this, u"for_mouse_eat")) {
        eater->SetEatingMouse(true);
    }
    BindWidgets();
    PlayTopAnimation();
    m_Ready = true;
}

Instance_Movie* ISpyPanel::FindRow(int32_t index) const
{
    if (index < 0 || index >= kRows) {
        return nullptr;
    }
    // While SetupForScene is still filling m_RowMovies, the index equals its size, so this test
    // fails and the row is looked up by name. Later a row whose handle has died takes the same
    // way.
    if (static_cast<size_t>(index) < m_RowMovies.size()) {
        if (auto* kept = InstanceAs<Instance_Movie>(m_RowMovies[static_cast<size_t>(index)])) {
            return kept;
        }
    }
    const auto* list = InstanceAs<Instance_Movie>(GetList());
    return list ? InstanceAs<Instance_Movie>(list->FindChildByPath(RowName(index))) : nullptr;
}

void ISpyPanel::QueueListEntry(const String& text)
{
    // The braces follow the field order of Row: text, fullText, superClue, cut, found. Moving the
    // three bools in Row would swap the marks without a compile error.
    m_Rows.push_back({text, String(), false, false, false});
}

void ISpyPanel::QueueSuperClueEntry(const String& text)
{
    m_Rows.push_back({text, String(), true, false, false});
}

void ISpyPanel::QueueCutEntry(const String& text, const String& fullText)
{
    m_Rows.push_back({text, fullText, false, true, false});
}

void ISpyPanel::QueueCutSuperClueEntry(const String& text, const String& fullText)
{
    m_Rows.push_back({text, fullText, true, true, false});
}

void ISpyPanel::SetupForScene()
{
    // Both lists are emptied first, so a second set-up neither doubles the rows nor finds movies
    // through old handles.
    m_Rows.clear();
    m_RowMovies.clear();
    for (int32_t index = 0; index < kRows; ++index) {
        const Instance_Movie* row = FindRow(index);
        m_RowMovies.push_back(row ? row->GetHandle() : WeakHandle());
    }
    if (auto* text = ChildAs<Instance_Base>(FindRow(0), u"text")) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        text->GetBounds(left, top, right, bottom);
        // This must come before the entries are fitted, because GetLayoutValue returns this width
        // once it is above 0. Bounds from 10 to 160 give 150 - 2 = 148. Without a text in row 0
        // the earlier width, or the default, stays in use.
        m_NameWidth = static_cast<int32_t>(right - left) - 2;
    }
    SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    if (scene) {
        for (const std::unique_ptr<FindListEntry>& entry : scene->m_FindList) {
            if (!entry) {
                continue;
            }
            // The answer picks the kind of row: a cut entry is queued with its fitted text and its
            // whole name for the popup, an uncut one with the whole name alone.
            const bool cut = entry->FitDisplayName(*this, static_cast<float>(GetLayoutValue()), String());
            const String shown = entry->GetShownName();
            if (entry->m_SuperClue && cut) {
                QueueCutSuperClueEntry(entry->GetShownText(), shown);
            } else if (entry->m_SuperClue) {
                QueueSuperClueEntry(shown);
            } else if (cut) {
                QueueCutEntry(entry->GetShownText(), shown);
            } else {
                QueueListEntry(shown);
            }
        }
    }
    for (int32_t index = 0; index < kRows; ++index) {
        if (auto* popup = ChildAs<Instance_Base>(FindRow(index), u"popup")) {
            popup->SetVisible(false);
            // A popup only shows a name; hidden or shown it must not take the scene's clicks.
            popup->SetInputEnabled(false);
        }
    }
    if (auto* fake = ChildAs<Instance_Base>(InstanceAs<Instance_Movie>(GetList()), u"findListFake")) {
        fake->SetVisible(false);
    }
    UpdateHelpButtons();
    UpdateRelaxedMode();
    m_SetUp = true;
}

void ISpyPanel::OnMapButton()
{
    if (Game* game = Game::Get()) {
        game->CloseBoard(false);
    }
}

void ISpyPanel::ShowRow(Instance_Movie& movie, const Row& row)
{
    auto* text = ChildAs<Instance_Text>(&movie, u"text");
    // Only a cut row has a popup to drive. Downwards the pointer counts as over it from the text's
    // top for kHoverHeight, so a text at 5 answers from 5 to 19.
    if (row.cut && text) {
        float x = 0.0f;
        float y = 0.0f;
        movie.GetMouseLocalPosition(x, y);
        const bool over = x >= movie.GetX() && x <= text->GetX() + text->GetWidth() && y >= text->GetY() &&
                          y <= text->GetY() + kHoverHeight;
        if (auto* popup = ChildAs<Instance_Movie>(&movie, u"popup")) {
            popup->SetVisible(over);
            if (auto* full = ChildAs<Instance_Text>(popup, u"text")) {
                full->SetColor(kUnfoundColour);
                full->SetTextString(row.fullText);
            }
        }
    }
    // Going to a frame builds the row's children again; rows are refreshed every step.
    const uint32_t frame = row.found ? 1 : 0;
    if (movie.GetFrame() != frame) {
        movie.SetFrame(frame);
    }
    if (text) {
        // Found wins over super clue, so a super clue turns grey like the others once it is found.
        text->SetColor(row.found ? kFoundColour : row.superClue ? kSuperClueColour : kUnfoundColour);
        text->SetTextString(row.text);
    }
}

void ISpyPanel::Update()
{
    if (!m_Ready || !m_SetUp) {
        return;
    }
    GamePanel::Update();
    SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    if (m_Interactive && scene) {
        // Names that change in play (a group's count, a translation) show at once.
        for (size_t index = 0; index < scene->m_FindList.size() && index < m_Rows.size(); ++index) {
            const FindListEntry* entry = scene->m_FindList[index].get();
            if (!entry) {
                continue;
            }
            Row& row = m_Rows[index];
            m_CurrentShownName = entry->GetShownName();
            m_CurrentFittedName = entry->GetShownText();
            // The cut mark keeps its value from set-up: a name that changes in play is refreshed,
            // but its row does not gain or lose the popup.
            if (row.cut) {
                row.text = m_CurrentFittedName;
                row.fullText = m_CurrentShownName;
            } else {
                row.text = m_CurrentShownName;
            }
            row.found = entry->m_Found;
        }
        for (size_t index = 0; index < m_Rows.size(); ++index) {
            // FindRow gives null from index 18 on, so with 20 entries the last two stay in m_Rows
            // without being drawn.
            if (Instance_Movie* movie = FindRow(static_cast<int32_t>(index))) {
                ShowRow(*movie, m_Rows[index]);
            }
        }
        if (auto* count = ChildAs<Instance_Text>(InstanceAs<Instance_Movie>(GetList()), u"itemCountText")) {
            count->SetColor(kCountColour);
            count->SetTextString(KavellEngine::Format(u"%u", scene->m_ItemsToWin));
        }
    }
    // The time runs on even while the panel is not interactive or there is no scene.
    UpdateTime();
}

} // namespace Petalwick
