/*
 * Runs the login puzzle: a click turns a square to its next look and edits the matching token of a
 * text pattern, and the login compares that text with the password's. The frames on screen and the
 * text must change together, because the login never looks at the frames. A wrong answer resets
 * both and blocks the login button until the dialog is closed. A right one sets m_Solved at once,
 * but the scene is won only when the dialog closes.
 */
#include "game/minigames/LobbyGame.h"

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Button.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/LobbyDialog.h"
#include "game/minigames/PointerHits.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(LobbyGame, KavellEngine::Container, u"LobbyGame", &RegisterLobbyGameScript)

namespace {

constexpr char16_t kSquarePrefix[] = u"cell_";
// Must equal the length of kSquarePrefix without its terminator, since ClickSquare cuts the
// square's number off behind it.
constexpr size_t kSquarePrefixLength = 5;
constexpr int32_t kLeftButton = 0;

} // namespace

// The current pattern copies the start pattern, which works because m_StartPattern is declared
// before it in the class. The start is all squares at look 0: "00_0 01_0" up to "24_0".
LobbyGame::LobbyGame()
    : m_StartPattern(MakeLobbyPattern(LobbyLooks{})),
      m_TargetPattern(MakeLobbyPattern(LobbyPasswordLooks())),
      m_CurrentPattern(m_StartPattern)
{
}

LobbyDialog* LobbyGame::GetDialog() const
{
    return InstanceAs<LobbyDialog>(m_Dialog);
}

void LobbyGame::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    // Only the instance named "screen" builds the dialog and looks up squares; any other instance
    // of the class stays without them.
    if (handle == GetHandle() && GetName() == u"screen") {
        SetUp();
    }
}

void LobbyGame::SetUp()
{
    m_Dialog = CreateChild(String(u"lobby_dialog_s26"), String(u"lobby_dialog"), nullptr);
    auto* dialog = m_Dialog.GetAs<Instance_Base>();
    if (LobbyDialog* bound = GetDialog()) {
        bound->Bind(this);
    }
    if (dialog) {
        // Centres the dialog: in a game 800 wide, a dialog 300 wide stands at x = (800 - 300) / 2
        // = 250.
        dialog->SetPosition((GetWidth() - dialog->GetWidth()) / 2.0f, (GetHeight() - dialog->GetHeight()) / 2.0f);
    }
    for (int32_t square = 0; square < kLobbySquareCount; ++square) {
        m_Squares[static_cast<size_t>(square)] = FindChildByPath(KavellEngine::Format(u"cell_%02d", square));
    }
    if (dialog) {
        dialog->SetVisible(false);
        dialog->MoveToBack();
        dialog->SetInputEnabled(false);
    }
}

bool LobbyGame::IsDialogShown() const
{
    const auto* dialog = m_Dialog.GetAs<Instance_Base>();
    return dialog && dialog->GetVisible();
}

bool LobbyGame::IsDialogUnderMouse() const
{
    auto* dialog = m_Dialog.GetAs<Instance_Base>();
    return dialog && dialog->GetVisible() && IsUnderMouse(*dialog);
}

void LobbyGame::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Container::OnMouseDown(handle, button);
    if (handle != GetHandle() || button != kLeftButton) {
        return;
    }
    // Recorded before the return below, so each left press overwrites the flag. A press made while
    // no answer is shown leaves it false, and its release cannot close an answer that appeared in
    // between.
    m_PressOnDialog = IsDialogUnderMouse();
    // While an answer is shown no square turns, even one beside the dialog.
    if (IsDialogShown()) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetMouseGlobalPosition(*this, x, y);
    KavellEngine::HitList hits;
    HitTestPoint(x, y, &hits);
    // Hits with other names are passed over and the search ends at the first square, so a click
    // turns at most one.
    for (const WeakHandle& hit : hits) {
        auto* square = InstanceAs<Instance_Movie>(hit);
        if (square && KavellEngine::StartsWith(square->GetName().View(), kSquarePrefix)) {
            ClickSquare(*square);
            return;
        }
    }
}

void LobbyGame::ClickSquare(Instance_Movie& square)
{
    if (m_Solved) {
        return;
    }
    PlayGameSound(u"square_comp_screen_on_click");
    const auto look = static_cast<int32_t>(square.GetFrame());
    // The looks go round: 0, 1, 2, 3 and back to 0.
    const int32_t next = (look + 1) % kLobbyLookCount;
    square.SetFrame(static_cast<uint32_t>(next));
    // The token to replace is built from the frame just left, so frame and text must agree
    // beforehand. For "cell_07" at look 3, "07_3" becomes "07_0".
    ReplaceLobbyToken(m_CurrentPattern, square.GetName().Mid(kSquarePrefixLength), look, next);
}

void LobbyGame::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (handle != GetHandle() || button != kLeftButton) {
        return;
    }
    // "Click to continue": a click on the answer closes it like its button.
    const bool pressOnDialog = m_PressOnDialog;
    m_PressOnDialog = false;
    // Both the press and the release have to be on the dialog; dragging on or off it closes
    // nothing.
    if (pressOnDialog && IsDialogUnderMouse()) {
        CloseDialog();
    }
}

void LobbyGame::OnButtonClicked(KavellEngine::Button* button)
{
    if (button && button->GetName() == u"login_bttn") {
        Login();
    }
}

void LobbyGame::SetLoginEnabled(bool enabled)
{
    if (auto* login = ChildAs<KavellEngine::Button>(this, u"login_bttn")) {
        login->SetEnabled(enabled);
    }
}

void LobbyGame::ShowDialog(const char16_t* text, bool success)
{
    LobbyDialog* dialog = GetDialog();
    if (!dialog) {
        return;
    }
    dialog->SetText(String(text));
    dialog->SetVisible(true);
    dialog->MoveToFront();
    dialog->SetInputEnabled(true);
    dialog->SetSuccess(success);
}

void LobbyGame::Login()
{
    if (m_Solved) {
        return;
    }
    // Switched off for either outcome; CloseDialog switches it on again only after a wrong
    // password.
    SetLoginEnabled(false);
    if (m_CurrentPattern == m_TargetPattern) {
        PlayGameSound(u"computer_puzzle_solved");
        ShowDialog(u"Reservations found! Welcome to the resort.\nClick to continue...", true);
        // From here on ClickSquare and Login return early, and closing the dialog leads to the
        // win.
        m_Solved = true;
        ChangeGameMessage(*this, String(u"That's it! Now the computer is unlocked!"), String(), String(u"screen"));
        return;
    }
    // Text and frames go back to look 0 together; with only one of them reset, the next click
    // would search for a token the pattern does not hold.
    m_CurrentPattern = m_StartPattern;
    for (const WeakHandle& handle : m_Squares) {
        if (auto* square = InstanceAs<Instance_Movie>(handle)) {
            square->SetFrame(0);
        }
    }
    PlayGameSound(u"wrong_password");
    ShowDialog(u"Incorrect Password!\nClick to continue...", false);
}

void LobbyGame::CloseDialog()
{
    auto* dialog = m_Dialog.GetAs<Instance_Base>();
    // The dialog's button and a release on the dialog both lead here. Whichever comes second finds
    // it hidden and stops, so the scene is not won twice for one answer.
    if (!dialog || !dialog->GetVisible()) {
        return;
    }
    dialog->SetVisible(false);
    dialog->MoveToBack();
    dialog->SetInputEnabled(false);
    if (!m_Solved) {
        SetLoginEnabled(true);
        return;
    }
    if (IPuzzleBoard* board = GetHostBoard(*this)) {
        board->WinScene();
    }
}

} // namespace Petalwick
