/*
 * Fills a high-score screen from the table found through the game's profile manager. When the
 * screen's own ready event arrives, OnReady hands over to FillRows, which looks up two texts for
 * each entry and sets them with RowName and RowTime. Rows count from 0 in the code and from 1 in
 * what the player sees and in the names of the texts.
 */
#include "game/shell/HighScoresDialog.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/ScreenMgr.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/Game.h"
#include "game/shell/HighScores.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Text;
using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(HighScoresDialog, KavellEngine::Screen, u"HighScoresDialog",
                                &RegisterHighScoresDialogScript)

namespace {

constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kSecondsPerMinute = 60;

Instance_Text* RowText(const KavellEngine::Instance_Movie* dialog, const char* prefix, size_t row)
{
    return InstanceAs<Instance_Text>(dialog->FindChildByPath(String::FromAscii(prefix + std::to_string(row + 1))));
}

} // namespace

String HighScoresDialog::RowName(size_t row, const String& name)
{
    return KavellEngine::Format(u"%d. %s", static_cast<int32_t>(row + 1), name);
}

String HighScoresDialog::RowTime(uint32_t seconds)
{
    // Rounds down to the whole minute: 14730 seconds give 4 hours and a rest of 330, which is 5
    // minutes, so "4 : 05". The precision in the format keeps the leading zero.
    return KavellEngine::Format(u"%d : %.2d", static_cast<int32_t>(seconds / kSecondsPerHour),
                                static_cast<int32_t>((seconds % kSecondsPerHour) / kSecondsPerMinute));
}

void HighScoresDialog::OnReady(const KavellEngine::WeakHandle& handle)
{
    // The event can name another instance; it is then passed on without filling the rows.
    if (handle != GetHandle()) {
        Screen::OnReady(handle);
        return;
    }
    SetDialogCentringOrigin(*this);
    Screen::OnReady(handle);
    FillRows();
}

void HighScoresDialog::FillRows()
{
    Game* game = Game::Get();
    const HighScores* table = game && game->GetProfileMgr() ? HighScores::Find(*game->GetProfileMgr()) : nullptr;
    if (!table) {
        return;
    }
    for (size_t row = 0; row < table->m_ScoreList.size(); ++row) {
        const HighScoreEntry& entry = *table->m_ScoreList[row];
        // Each text is looked up by itself, so a table longer than the dialog's rows, or a row
        // lacking one text, is no error.
        if (Instance_Text* name = RowText(this, "name", row)) {
            name->SetTextString(RowName(row, entry.m_Name));
        }
        if (Instance_Text* time = RowText(this, "score", row)) {
            time->SetTextString(RowTime(entry.m_Time));
        }
    }
}

void HighScoresDialog::Close(int32_t result)
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    // Comparing the pointer as well as the name leaves alone another screen registered under the
    // same name.
    if (screens && screens->FindScreen(GetScreenName()) == this) {
        CloseCancel();
    }
    Screen::Close(result);
}

} // namespace Petalwick
