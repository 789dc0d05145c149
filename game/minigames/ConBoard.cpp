/*
 * Deals and runs a card-matching table inside a casino popup. When ready, it takes level, price
 * and bonus from the host's panel, builds the cards and pauses; the "OnActivate" message places
 * them and starts play. Each update advances the table's state first, then the cards, and turns to
 * the won state when none are left. m_Cards owns the cards, while m_Deal holds the current deal
 * and is null when no level was found, which is why it is tested throughout. The win pays out and
 * closes the popup only when its dialog is answered.
 */
#include "game/minigames/ConBoard.h"

#include "engine/core/Console.h"
#include "engine/core/Logger.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/ConCard.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/PerfectMatchPanel.h"
#include "game/minigames/ScoreDialog.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ConBoard, KavellEngine::Container, u"ConBoard", &RegisterConBoardScript)

namespace {

// Time is counted in updates, not measured: each one stands for a sixtieth of a second, so the
// fade of 1.5 seconds takes about 90 updates.
constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr float kFadeInSeconds = 1.5f;

struct ConcentrationCommand {
    const char16_t* name;
    int parameters;
};

// The constructor registers these names with their parameter counts and the destructor takes them
// back from the same list. OnCommand compares the names itself, so a new command needs a branch
// there too.
constexpr ConcentrationCommand kCommands[] = {
    {u"concentration.hint", 0},        {u"concentration.settime", 1}, {u"concentration.sethintcount", 1},
    {u"concentration.lose", 0},        {u"concentration.win", 0},     {u"concentration.mix", 0},
    {u"concentration.setitems", 1},    {u"concentration.showall", 0}, {u"concentration.solve", 0},
    {u"concentration.negTimeBonus", 0},
};

// The text with every "%d" in it replaced by the number.
String WithNumber(const String& text, int32_t number)
{
    const String shown = KavellEngine::Format(u"%d", number);
    std::u16string result;
    const std::u16string_view view = text.View();
    size_t start = 0;
    // The search goes on behind the mark, so inserted digits are not searched again. "Win %d now"
    // with 50 copies "Win " up to the mark at 4, adds "50", sets start to 6 and ends with " now".
    for (size_t mark = view.find(u"%d"); mark != std::u16string_view::npos; mark = view.find(u"%d", start)) {
        result.append(view.substr(start, mark - start));
        result.append(shown.View());
        start = mark + 2;
    }
    result.append(view.substr(start));
    return String(std::move(result));
}

void ShowNumberIn(KavellEngine::Instance_Text* text, int32_t number)
{
    if (text) {
        // The result replaces the text together with its mark, so a further call finds nothing to
        // fill in until the text is set anew.
        text->SetTextString(WithNumber(text->GetTextString(), number));
    }
}

KavellEngine::Console* FindConsole()
{
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    return ui ? &ui->GetConsole() : nullptr;
}

} // namespace

ConBoard::ConBoard()
{
    KavellEngine::XmlCache* cache = KavellEngine::XmlCache::Get();
    const KavellEngine::XmlNode* root = cache ? cache->Get(String(kFileName)) : nullptr;
    // Both the card types and the levels come from this one file. Without it the table has nothing
    // to deal and registers no commands.
    m_Loaded = root && ReadPerfectMatchFile(*root, m_CardTypes, m_Levels);
    if (!m_Loaded) {
        return;
    }
    if (KavellEngine::Console* console = FindConsole()) {
        m_CommandsRegistered = true;
        for (const ConcentrationCommand& command : kCommands) {
            // The registration stands first in the condition, so one that fails does not keep the
            // later commands from being tried.
            m_CommandsRegistered =
                console->RegisterFunction(String(command.name), command.parameters, this) && m_CommandsRegistered;
        }
    }
}

ConBoard::~ConBoard()
{
    if (m_CommandsRegistered) {
        // The interface is looked up again because it may have gone before the table. The commands
        // were registered with this table as their target and must not outlive it.
        if (KavellEngine::Console* console = FindConsole()) {
            for (const ConcentrationCommand& command : kCommands) {
                console->UnregisterFunction(String(command.name));
            }
        }
    }
    DeleteCards();
}

void ConBoard::SetLevel(uint32_t level, int32_t peekCost, int32_t bonus)
{
    // Only stores the settings; a new level takes effect at the next BuildDeck.
    m_LevelNumber = level;
    m_PeekCost = peekCost;
    m_Bonus = bonus;
}

void ConBoard::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    if (handle == GetHandle()) {
        SetUp();
    }
}

bool ConBoard::TakeHostSettings()
{
    const PerfectMatchPanel* settings = GameHost<PerfectMatchPanel>(*this);
    if (!settings) {
        return false;
    }
    // A negative card set names no level of the file.
    const uint32_t level = settings->m_CardSet < 0 ? 0u : static_cast<uint32_t>(settings->m_CardSet);
    // Compared before SetLevel overwrites the old number. Only another level asks for a new deal:
    // going from level 3 to 5 gives true, a changed price or bonus alone gives false.
    const bool otherLevel = level != m_LevelNumber;
    SetLevel(level, settings->m_SneakPeakScore, settings->m_LevelFinishBonus);
    return otherLevel;
}

void ConBoard::SetUp()
{
    // Must come before BuildDeck, which looks for the level by the number taken here.
    TakeHostSettings();
    // Lets UpdateCostText fill in the price again for this deal.
    m_CostTextDone = false;
    ShowBonusHelp();
    BuildDeck();
    // Later deals differ from run to run; the first one takes the generator as it stood.
    KavellEngine::CrtSeed(Platform::System().TickCount());
    m_Won = false;
    m_WinTaken = false;
    // Under another name the cards are made but not laid out.
    if (GetName() == kInstanceName) {
        LayOutCards();
    }
    // Raised after the cards are laid out, so that they do not cover it.
    if (auto* plane = m_WhitePlane.GetAs<KavellEngine::Instance_Base>()) {
        plane->MoveToFront();
    }
    Pause();
}

void ConBoard::BuildDeck()
{
    m_WhitePlane = FindDescendant(String(u"whitePlane"));
    // After a lost game the plane stays hidden for the next deal; otherwise it starts out covering
    // the table.
    SetWhitePlane(!m_SkipWhitePlane, m_SkipWhitePlane ? 0.0f : 1.0f);
    const LevelRecord* level = nullptr;
    // The search runs to the end, so of several records with the same number the last one is
    // dealt.
    for (const LevelRecord& record : m_Levels) {
        if (record.level == m_LevelNumber) {
            level = &record;
        }
    }
    if (!level) {
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame, u"\"%s\" has no level %d to deal", String(kFileName),
                   int32_t(m_LevelNumber));
        return;
    }
    // A copy, because LayOutCards writes running indexes into its groups; the records in m_Levels
    // stay as they were read.
    m_Level = *level;
    m_Deal = std::make_unique<DealRecord>();
    m_Deal->time = level->time;
    m_Deal->slots = DealLevel(*level, m_CardTypes);
    // One card for each dealt slot, known by the slot's index. Cards are added to the list, so
    // Activate and the restart empty it before they deal again.
    for (size_t i = 0; i < m_Deal->slots.size(); ++i) {
        m_Cards.push_back(std::make_unique<ConCard>(*this, i));
    }
    // Tick takes a count of 0 as the win, so the count has to match the cards just made.
    m_Deal->cardsLeft = static_cast<uint32_t>(m_Cards.size());
    m_PeekButton = FindDescendant(String(u"PM_sneak_peak_button"));
}

void ConBoard::LayOutCards()
{
    // Runs on across the groups, so each takes the cards following those of the group before. A
    // group with more places than cards left is filled only as far as they go.
    size_t next = 0;
    for (CardGroup& group : m_Level.groups) {
        const bool grid = group.num == 0;
        group.index = 0;
        for (uint32_t i = 0; i < group.cols; ++i) {
            for (uint32_t j = 0; j < group.rows && next < m_Cards.size(); ++j) {
                // Group number 0 spreads its cards column by column: column 2, row 1 lies two
                // steps right and one step down, a step being the slot size and the gap. In other
                // groups the cards share the group's own position.
                const float slotX = grid ? float(i) * (ConCard::kSlotSize + kGap) : 0.0f;
                const float slotY = grid ? float(j) * (ConCard::kSlotSize + kGap) : 0.0f;
                m_Cards[next++]->Place(group.num, float(group.x), float(group.y), slotX, slotY, group.index++,
                                       group.count);
            }
        }
    }
}

void ConBoard::DeleteCards()
{
    // Points to a card owned by the list, so it is cleared before the cards are destroyed.
    m_FirstCard = nullptr;
    m_Cards.clear();
}

void ConBoard::OnMessage(const String& message, KavellEngine::Container*)
{
    if (message == u"OnActivate") {
        Activate();
        // Comes after Activate, which may deal again and so pause the table; the change of state
        // sets it going.
        ChangeState(kRevealed);
    }
}

void ConBoard::Activate()
{
    // The popup's panel reads its settings with the scene's puzzle, after the table was first set
    // up: a table dealt for another level is dealt again for the panel's.
    if (TakeHostSettings()) {
        DeleteCards();
        m_Deal.reset();
        SetUp();
    }
    ShowBonusHelp();
    for (const auto& card : m_Cards) {
        card->ChangeState(ConCard::kPlaced);
    }
    // The count of attempts and the timer below decide together when the sneak peek balloon
    // appears, so both start afresh with the game.
    m_Attempts = 0;
    m_HelpBalloonTimer = kHelpBalloonSeconds;
    if (auto* button = m_PeekButton.GetAs<KavellEngine::Instance_Base>()) {
        button->SetInputEnabled(true);
    }
    if (m_Deal) {
        m_Deal->busy = false;
    }
    RemoveCasinoLogicEffects(*this);
    SpawnParticleEffect(String(u"kvr3_pm_bg"), String(), GetX(), GetY());
    SpawnParticleEffect(String(u"kvr3_pm_bg_2"), String(), GetX(), GetY());
    ShowBalloonOnce(u"Casino_PerfectMatchGoalHelpBalloon", 430, 300);
}

void ConBoard::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle()) {
        Tick();
    }
}

void ConBoard::Tick()
{
    // The state goes first, so cards turned by it are ticked and moved within the same update.
    StateMachine::Update();
    for (const auto& card : m_Cards) {
        card->Tick();
        card->Move();
    }
    UpdateCostText();
    UpdateSneakPeekBalloon();
    // m_WinTaken lets the win happen once: the count stays at 0 afterwards, and without the flag
    // each update would enter the won state again.
    if (m_Deal && m_Deal->cardsLeft == 0 && !m_WinTaken) {
        m_WinTaken = true;
        ChangeState(kWon);
    }
}

void ConBoard::OnEnterState(int32_t state)
{
    // The deal's copy of the state is written before the early return below, so it is right after
    // a pause too.
    if (m_Deal) {
        m_Deal->state = state;
    }
    // Leaving the pause carries on with the state as it was.
    if (GetPreviousState() == kPaused) {
        return;
    }
    switch (state) {
    case kWaitingForCards:
        m_ClockBonus = 0;
        break;
    case kRevealed:
        m_WhitePlaneTimer = 0.0f;
        SetWhitePlane(true, 1.0f);
        break;
    case kBusy:
        if (m_Deal && GetHandle().IsValid()) {
            m_Deal->busy = false;
        }
        break;
    case kWon:
        m_Won = true;
        m_WinTaken = true;
        m_ClockBonus = 0;
        // A negative state to start from takes the cards in whatever state they are.
        CardsTo(-1, ConCard::kRemoved);
        PlayGameSound(u"Casino_reward_happens");
        SetSceneTimeOff(true);
        // The win stops here until the dialog is answered; OnDialogAnswered then pays the bonus
        // and closes the popup.
        if (IPuzzleBoard* board = GetHostBoard(*this)) {
            board->ShowDialog(String(u"Casino_PerfectMatchFinishDialog"), false);
        }
        break;
    case kLost:
        m_Won = false;
        m_ClockBonus = 0;
        // Remembered for the next deal, which BuildDeck then starts without the white plane.
        m_SkipWhitePlane = true;
        ShowScoreDialog();
        break;
    case kRestart:
        // The cards' movies go with the cards, before anything is made anew.
        DeleteCards();
        m_Deal.reset();
        SetUp();
        break;
    case kPeek:
        if (m_Deal) {
            // Leaving the peek state clears this again in OnExitState, whichever way the peek
            // ends.
            m_Deal->busy = true;
            m_Deal->peekTimer = kPeekSeconds;
        }
        break;
    case kMix:
        if (m_Deal) {
            m_Deal->busy = true;
        }
        break;
    case kFadeIn:
        m_WhitePlaneTimer = 0.0f;
        SetWhitePlane(true, 0.0f);
        for (const char16_t* name : {u"clock", u"menubutton"}) {
            if (auto* part = FindDescendant(String(name)).GetAs<KavellEngine::Instance_Base>()) {
                part->SetVisible(true);
            }
        }
        break;
    default:
        break;
    }
}

void ConBoard::OnExitState(int32_t state)
{
    if (state == kWaitingForCards) {
        // The plane is left out for one deal only.
        m_SkipWhitePlane = false;
    } else if (state == kPeek && m_Deal) {
        m_Deal->busy = false;
    }
}

void ConBoard::OnUpdateState(int32_t state)
{
    switch (state) {
    case kWaitingForCards: {
        // True only when no card is still created or placed. A table without cards stays in this
        // state, as it never counts as laid out.
        bool placed = !m_Cards.empty();
        for (const auto& card : m_Cards) {
            placed = placed && card->GetState() != ConCard::kCreated && card->GetState() != ConCard::kPlaced;
        }
        if (placed) {
            ChangeState(m_SkipWhitePlane ? kBusy : kRevealed);
        }
        break;
    }
    case kRevealed:
        // The revealed state lasts a single update: the plane goes and play begins.
        m_WhitePlaneTimer = 0.0f;
        SetWhitePlane(false, 0.0f);
        if (m_Deal) {
            m_Deal->busy = false;
        }
        ChangeState(kPlaying);
        break;
    case kBusy:
        if (m_Deal && m_Deal->cardsLeft == 0) {
            ChangeState(kWon);
        }
        break;
    case kPeek:
        if (m_Deal) {
            // When the time is up, the cards lying face up turn down again, whether a bought peek,
            // a hint or the console turned them.
            m_Deal->peekTimer -= kStepSeconds;
            if (m_Deal->peekTimer <= 0.0f) {
                CardsTo(ConCard::kFaceUp, ConCard::kTurningDown);
                ChangeState(kPlaying);
            }
        }
        break;
    case kMix: {
        // No card flies while the table shuffles, so the mix ends at once.
        if (m_Deal) {
            m_Deal->busy = false;
        }
        ChangeState(kPlaying);
        break;
    }
    case kFadeIn:
        m_WhitePlaneTimer += kStepSeconds;
        if (auto* plane = m_WhitePlane.GetAs<KavellEngine::Instance_Base>()) {
            // After 45 updates the timer stands near 0.75 seconds, which gives half opacity; from
            // 1.5 seconds on it is held at 1.
            plane->SetOpacity(std::min(m_WhitePlaneTimer / kFadeInSeconds, 1.0f));
        }
        break;
    default:
        break;
    }
}

void ConBoard::SetWhitePlane(bool shown, float opacity) const
{
    if (auto* plane = m_WhitePlane.GetAs<KavellEngine::Instance_Base>()) {
        plane->SetOpacity(opacity);
        plane->SetVisible(shown);
        // A shown plane has to lie above the cards to cover them.
        if (shown) {
            plane->MoveToFront();
        }
    }
}

void ConBoard::CardsTo(int32_t fromState, int32_t toState) const
{
    // The list is walked while the cards change state, so such a change must not add cards or
    // delete them.
    for (const auto& card : m_Cards) {
        if (fromState < 0 || card->GetState() == fromState) {
            card->ChangeState(toState);
        }
    }
}

void ConBoard::PeekFaceDownCards()
{
    for (const auto& card : m_Cards) {
        // These cards go face up directly, without the turning state that hints use, and the
        // peek's timer turns them back.
        if (card->GetState() == ConCard::kFaceDown) {
            card->ChangeState(ConCard::kFaceUp);
        }
    }
}

void ConBoard::ReturnFromBusy()
{
    // Only a busy table goes back, to the state the deal holds for it; in other states the call
    // does nothing.
    if (GetState() == kBusy && m_Deal) {
        ChangeState(m_Deal->returnState);
    }
}

void ConBoard::StartMix(int32_t cards)
{
    m_MixCountdown = cards;
    m_MixPending = true;
}

void ConBoard::CountMixedCard()
{
    // Started with 3 cards, the count goes to 2, 1 and 0, and the third call begins the mix. With
    // a start of 0 the first call does.
    if (--m_MixCountdown <= 0) {
        m_MixPending = false;
        ChangeState(kMix);
    }
}

void ConBoard::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button || button->GetName() != u"PM_sneak_peak_button") {
        return;
    }
    // When the dialog telling the price appears, buying waits for its OK in OnDialogAnswered;
    // otherwise the peek is bought at once.
    IPuzzleBoard* board = GetHostBoard(*this);
    // The price is told once, whether or not the player wants tutorial balloons.
    if (!board || !board->ShowBalloonOnceDespiteSwitch(String(u"Casino_PerfectMatchSneakPeakCostDialog"), -1, -1, 0)) {
        BuySneakPeek();
    }
}

void ConBoard::BuySneakPeek()
{
    // Tested here rather than at the button, since time may pass before the dialog is answered.
    // Credits equal to the price are enough: 50 with a price of 50 leave 0. During a peek the
    // state rules out buying another.
    if ((GetState() != kBusy && GetState() != kPlaying) || GetHostCredits(*this) < m_PeekCost) {
        return;
    }
    PlayGameSound(u"PerfectMatch_sneak_peak_button_on_mouse_click");
    ChangeCredits(-m_PeekCost);
    PeekFaceDownCards();
    ChangeState(kPeek);
}

void ConBoard::UpdateSneakPeekBalloon()
{
    const String balloon(u"Casino_PerfectMatchSneakPeakHelpBalloon");
    IPuzzleBoard* board = GetHostBoard(*this);
    ProfileInfo* profile = board ? board->GetProfile() : nullptr;
    if (GetState() != kPlaying || !profile || profile->IsTutorialShown(balloon)) {
        return;
    }
    m_HelpBalloonTimer -= kStepSeconds;
    // Whichever comes first, the waiting time or the number of attempts, brings the balloon; once
    // it is noted in the profile, the test above ends the countdown.
    if (m_HelpBalloonTimer <= 0.0f || m_Attempts >= kHelpBalloonAttempts) {
        ShowBalloonOnce(u"Casino_PerfectMatchSneakPeakHelpBalloon", 330, 530);
    }
}

bool ConBoard::FindHintPair(ConCard*& first, ConCard*& second) const
{
    first = nullptr;
    second = nullptr;
    for (const auto& card : m_Cards) {
        // The first face-down card that is no joker is fixed, and its match is sought behind it.
        // With faces 4, 7, 4 the result is cards 0 and 2. Without a match first stays set, so
        // callers must go by the returned value.
        if (!first) {
            if (card->GetState() == ConCard::kFaceDown && card->GetKind() != CardType::kJoker) {
                first = card.get();
            }
        } else if (card->GetState() == ConCard::kFaceDown && card->GetFace() == first->GetFace()) {
            second = card.get();
            return true;
        }
    }
    return false;
}

void ConBoard::ShowHint()
{
    // A busy table is first put back to its earlier state, so that the change to the peek below
    // starts from there.
    ReturnFromBusy();
    ConCard* first = nullptr;
    ConCard* second = nullptr;
    if (FindHintPair(first, second)) {
        first->ChangeState(ConCard::kTurningUp);
        second->ChangeState(ConCard::kTurningUp);
        // The peek's timer turns the pair down again, so a hint shows the cards without playing
        // them.
        ChangeState(kPeek);
    }
}

void ConBoard::SolvePair()
{
    ReturnFromBusy();
    ConCard* first = nullptr;
    ConCard* second = nullptr;
    if (FindHintPair(first, second)) {
        // The pair is played through the cards' own mouse handling, as if the player had pressed
        // them.
        first->OnMouseDown(WeakHandle(), 0);
        second->OnMouseDown(WeakHandle(), 0);
    }
}

// True means the dialog belongs to this table, even when it was answered with no; other dialogs
// are left to the caller.
bool ConBoard::OnDialogAnswered(const String& dialog, bool ok)
{
    if (dialog == u"Casino_PerfectMatchFinishDialog") {
        if (ok) {
            // Paid before the popup closes, because the money is reached through the popup and its
            // board.
            ChangeCredits(m_Bonus);
            CloseMinigamePopup(*this);
        }
    } else if (dialog == u"Casino_PerfectMatchSneakPeakCostDialog") {
        if (ok) {
            BuySneakPeek();
        }
    } else {
        return false;
    }
    return true;
}

void ConBoard::ShowBonusHelp() const
{
    if (PerfectMatchPanel* settings = GameHost<PerfectMatchPanel>(*this)) {
        ShowNumberIn(ChildAs<KavellEngine::Instance_Text>(settings, u"help"), m_Bonus);
    }
}

void ConBoard::ShowScoreDialog()
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    // The dialog is given this table so that it can work with the game just lost.
    const WeakHandle made = screens ? screens->GetScreenInstance(String(u"gt_score_dialog")) : WeakHandle();
    if (auto* dialog = InstanceAs<ScoreDialog>(made)) {
        dialog->SetBoard(*this);
    }
}

void ConBoard::UpdateCostText()
{
    if (m_CostTextDone) {
        return;
    }
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    // The dialog's screen may not exist yet, so this is tried on each update until it does, and
    // then the price is filled in once per setup.
    const KavellEngine::Screen* dialog =
        screens ? screens->FindScreen(String(u"Casino_PerfectMatchSneakPeakCostDialog")) : nullptr;
    if (dialog) {
        ShowNumberIn(ChildAs<KavellEngine::Instance_Text>(dialog, u"_text"), m_PeekCost);
        m_CostTextDone = true;
    }
}

void ConBoard::GiveUp()
{
    // No bonus is paid this way, but in a scene with the casino logic the game still counts as
    // finished.
    CloseMinigamePopup(*this);
}

void ConBoard::ChangeCredits(int32_t amount)
{
    ChangeHostCredits(*this, amount, true);
}

void ConBoard::ShowBalloonOnce(const char16_t* name, int32_t x, int32_t y) const
{
    if (IPuzzleBoard* board = GetHostBoard(*this)) {
        board->ShowBalloonOnce(String(name), x, y, 40);
    }
}

void ConBoard::SetSceneTimeOff(bool off)
{
    IPuzzleBoard* board = GetHostBoard(*this);
    if (SceneInfo* scene = board ? board->GetScene() : nullptr) {
        scene->m_TimeOff = off;
    }
}

void ConBoard::OnCommand(const KavellEngine::StringList& args)
{
    const String command = ConsoleCommandWord(KavellEngine::ConsoleArg(args, 0));
    if (command == u"concentration.hint") {
        ShowHint();
    } else if (command == u"concentration.settime") {
        // The first argument is the command's own name, so a time given with it makes two.
        if (m_Deal && args.size() == 2) {
            m_Deal->time = KavellEngine::ParseFloat(args[1]);
        }
    } else if (command == u"concentration.lose") {
        ChangeState(kLost);
    } else if (command == u"concentration.win") {
        ChangeState(kWon);
    } else if (command == u"concentration.mix") {
        ChangeState(kMix);
    } else if (command == u"concentration.showall") {
        // The peek state follows so that its timer turns the shown cards down again.
        CardsTo(ConCard::kFaceDown, ConCard::kTurningUp);
        ChangeState(kPeek);
    } else if (command == u"concentration.solve") {
        SolvePair();
    } else if (command == u"concentration.negTimeBonus") {
        m_ClockBonus = 2;
    }
    // "concentration.sethintcount" and "concentration.setitems" are taken and change nothing: the
    // table keeps no hints or items.
}

} // namespace Petalwick
