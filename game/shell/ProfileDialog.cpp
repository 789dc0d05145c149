/*
 * Runs the profile dialog on both of its pages and keeps each slot tied to an index in the profile
 * manager's list. Selecting a slot's radio button records the slot and either copies the name of
 * its profile or switches to typing a new name; the OK button then creates a profile or lets Close
 * select the recorded one. Button states are worked out anew on each update from the selected slot
 * and its field. Deletion takes two steps: the delete button brings up a confirmation screen, and
 * the profile goes when the "Delete Profile" message arrives. The selected slot must therefore
 * stay the same between those steps.
 */
#include "game/shell/ProfileDialog.h"

#include "engine/runtime/EngineManager.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/SoundFadeList.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/RadioButton.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/TextField.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MapScreen.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::IProfile;
using KavellEngine::IProfileMgr;
using KavellEngine::RadioButton;
using KavellEngine::String;
using KavellEngine::TextField;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ProfileDialog, KavellEngine::Screen, u"ProfileDialog", &RegisterProfileDialogScript)

namespace {

const String kNewProfileText(u"|String|Profile UI|New Profile|");
// These two are frame numbers of the movie "okButton.text", which changes the caption of the OK
// button with the kind of slot selected.
constexpr uint32_t kExistingProfileLabel = 0;
constexpr uint32_t kNewProfileLabel = 1;
constexpr int32_t kLeftButton = 0;

IProfileMgr* Profiles()
{
    Game* game = Game::Get();
    return game ? game->GetProfileMgr() : nullptr;
}

// Slots count from 0 but the children are numbered from 1, so slot 0 with the prefix "profile"
// gives "profile1" and slot 5 with "radio" gives "radio6".
String SlotName(const char16_t* prefix, int32_t slot)
{
    return String(prefix) + String::FromAscii(std::to_string(slot + 1));
}

void SaveProfiles()
{
    if (IProfileMgr* profiles = Profiles()) {
        profiles->Save();
    }
}

} // namespace

void ProfileDialog::ShowListPage()
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    const WeakHandle dialog = screens ? screens->GetScreenInstance(String(u"Menu_ProfileDialog")) : WeakHandle();
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(dialog)) {
        // Frame 0 is what makes IsFirstProfilePage false, so the buttons act as on the list page.
        // It is set before the dialog is made visible.
        movie->SetFrame(0);
        movie->SetVisible(true);
    }
}

// The list is fetched again on each call, so a slot is only a position in it and can stand for
// another profile after a deletion. With three profiles, slot 2 gives the third and slot 3 gives
// null.
IProfile* ProfileDialog::SlotProfile(int32_t slot) const
{
    const IProfileMgr* profiles = Profiles();
    if (!profiles || slot < 0) {
        return nullptr;
    }
    const std::vector<IProfile*> list = profiles->GetProfiles();
    return static_cast<size_t>(slot) < list.size() ? list[static_cast<size_t>(slot)] : nullptr;
}

String ProfileDialog::SlotText(int32_t slot) const
{
    const IProfile* profile = SlotProfile(slot);
    return profile ? profile->GetName() : kNewProfileText;
}

TextField* ProfileDialog::SlotField(int32_t slot) const
{
    return InstanceAs<TextField>(FindChildByPath(SlotName(u"profile", slot)));
}

RadioButton* ProfileDialog::SlotRadio(int32_t slot) const
{
    return InstanceAs<RadioButton>(FindChildByPath(SlotName(u"radio", slot)));
}

void ProfileDialog::OnReady(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        Screen::OnReady(handle);
        return;
    }
    SetDialogCentringOrigin(*this);
    // Without a current profile the dialog goes to its first-profile page. This has to happen
    // before the IsFirstProfilePage test below, which looks at the frame.
    if (!GetCurrentProfileInfo()) {
        SetFrame(1);
    }
    Screen::OnReady(handle);
    if (IsFirstProfilePage()) {
        // The first profile cannot be declined by cancelling, so that button is disabled here.
        if (auto* cancel = ChildAs<Button>(this, u"cancelButton")) {
            cancel->SetEnabled(false);
        }
        if (auto* ok = ChildAs<Button>(this, u"okButton")) {
            ok->SetButtonListener(this);
        }
    }
}

void ProfileDialog::OnShow()
{
    if (KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get()) {
        ui->AddGlobalHandler(GetHandle());
    }
    if (!IsFirstProfilePage()) {
        RefreshSlots();
    }
}

// Shows the manager's list in the six slots and moves the selection back to the current profile.
// When no slot holds the current profile, m_SelectedSlot and m_CurrentSlot keep their earlier
// values.
void ProfileDialog::RefreshSlots()
{
    const IProfileMgr* profiles = Profiles();
    const IProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        TextField* field = SlotField(slot);
        auto* text = field ? ChildAs<KavellEngine::Instance_Text>(field, u"text") : nullptr;
        RadioButton* radio = SlotRadio(slot);
        const IProfile* profile = SlotProfile(slot);
        // The null test matters when there is no current profile: an empty slot would otherwise
        // compare equal to it and be marked as current.
        if (profile && profile == current) {
            if (text) {
                text->SetColor(kCurrentProfileColour);
            }
            // Equal slots tell Close that no other profile has been chosen, so it switches nothing
            // until another radio button is selected.
            m_SelectedSlot = m_CurrentSlot = slot;
            if (radio) {
                radio->SetSelected(true);
            }
        } else if (radio) {
            if (text) {
                text->SetColor(kOtherProfileColour);
            }
            radio->SetSelected(false);
        }
        if (field) {
            field->SetText(SlotText(slot));
        }
    }
}

// Turns a focus request from a slot's field into a click on its radio button, so that the
// selection goes through OnRadioButtonSelected. If the slot has no radio button the request is
// dropped.
void ProfileDialog::SetFocus(KavellEngine::Component* component)
{
    const String name = component ? component->GetName() : String();
    if (!KavellEngine::StartsWith(name.View(), u"profile")) {
        Container::SetFocus(component);
        return;
    }
    // The prefix "profile" is 7 characters long, so "profile3" leaves "3", which is slot 2, and
    // SlotName turns that back into "radio3".
    const int32_t number = KavellEngine::ParseLong(name.View().substr(7), 10);
    if (RadioButton* radio = SlotRadio(number - 1)) {
        radio->Click(kLeftButton);
    }
}

void ProfileDialog::OnRadioButtonSelected(RadioButton* radioButton)
{
    if (!radioButton) {
        return;
    }
    // m_SelectedSlot is still the slot being left here. Its text is put back from the profile
    // list, which discards a name typed there but never confirmed.
    if (TextField* previous = SlotField(m_SelectedSlot)) {
        previous->OnFocusChanged(false);
        previous->SetText(SlotText(m_SelectedSlot));
    }
    // The radio buttons' group indices must match the slot numbers, because the index is used
    // directly as a slot.
    m_SelectedSlot = radioButton->GetGroupIndex();
    auto* okLabel = ChildAs<KavellEngine::Instance_Movie>(this, u"okButton.text");
    TextField* field = SlotField(m_SelectedSlot);
    if (const IProfile* profile = SlotProfile(m_SelectedSlot)) {
        if (okLabel) {
            okLabel->SetFrame(kExistingProfileLabel);
        }
        // The name comes from the profile, not from the field, because Close later selects the
        // profile by m_EnteredName.
        m_EnteredName = profile->GetName();
        m_NewNameMode = false;
        return;
    }
    if (okLabel) {
        okLabel->SetFrame(kNewProfileLabel);
    }
    m_NewNameMode = true;
    if (field) {
        // The base version is called by name because this class's own SetFocus would click the
        // radio button again instead of focusing the field.
        Container::SetFocus(field);
        // Emptying the field removes the new-profile text, which UpdateButtons would otherwise
        // accept as a typed name.
        field->SetText(String());
    }
}

void ProfileDialog::Update()
{
    Screen::Update();
    UpdateButtons();
    if (IsFirstProfilePage()) {
        // On the first-profile page the field takes the focus back on each update, so typing goes
        // on working after a click elsewhere.
        if (TextField* field = SlotField(m_SelectedSlot); field && !field->GetFocused()) {
            Container::SetFocus(field);
        }
    }
}

void ProfileDialog::UpdateButtons()
{
    const TextField* field = SlotField(m_SelectedSlot);
    const String text = field ? field->GetText() : String();
    // A name of nothing but spaces trims to an empty string and leaves OK disabled.
    bool okEnabled = !KavellEngine::Trim(text.View()).IsEmpty();
    // A new name must differ from the name of each existing profile. For an existing slot the test
    // is left out, since its field shows a name that is already in the list.
    if (m_NewNameMode) {
        if (const IProfileMgr* profiles = Profiles()) {
            for (const IProfile* profile : profiles->GetProfiles()) {
                okEnabled = okEnabled && profile->GetName() != text;
            }
        }
    }
    if (auto* ok = ChildAs<Button>(this, u"okButton")) {
        ok->SetEnabled(okEnabled);
    }
    if (auto* remove = ChildAs<Button>(this, u"deleteButton")) {
        const IProfileMgr* profiles = Profiles();
        const IProfile* profile = SlotProfile(m_SelectedSlot);
        // Only an existing profile other than the current one can be deleted, so the button is off
        // for empty slots and for the profile in play.
        remove->SetEnabled(profile && profiles && profile != profiles->GetCurrentProfile());
    }
}

void ProfileDialog::OnButtonClicked(Button* button)
{
    if (!button) {
        return;
    }
    const String& name = button->GetName();
    if (IsFirstProfilePage()) {
        // On the first-profile page a button other than OK asks the engine to quit, as the game
        // has no profile to go on with.
        if (name != u"okButton") {
            if (KavellEngine::EngineManager* engine = KavellEngine::EngineManager::Get()) {
                engine->RequestQuit();
            }
            return;
        }
        CreateProfileFromDialog();
        // The relaxed choice belongs to the new profile's record, so it can be stored only after
        // the profile is created. CreateProfileFromDialog has already saved by then, hence the
        // second save. A missing check box counts as not relaxed.
        if (ProfileInfo* info = GetCurrentProfileInfo()) {
            const auto* relaxed = ChildAs<KavellEngine::CheckBox>(this, u"_UI_Relaxed");
            info->m_Relaxed = relaxed && relaxed->GetChecked();
            SaveProfiles();
        }
        if (Game* game = Game::Get()) {
            game->RefreshRelaxedMode();
        }
        return;
    }
    if (name == u"deleteButton") {
        if (KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get()) {
            screens->GetScreenInstance(String(u"Menu_ConfirmDeleteDialog"));
        }
    } else if (name == u"okButton") {
        if (m_NewNameMode) {
            CreateProfileFromDialog();
        }
        CloseOk();
    } else if (name == u"cancelButton") {
        CloseCancel();
    }
}

// Creates the profile named in the selected field, clears away the board and menu, and moves the
// game to the map for a first profile or to the intro for a later one. Without a game or a profile
// manager it stops early and leaves the dialog open.
void ProfileDialog::CreateProfileFromDialog()
{
    TextField* field = SlotField(m_SelectedSlot);
    m_EnteredName = field ? field->GetText() : String();
    m_SelectedText = field ? field->FindChildByPath(String(u"text")) : WeakHandle();
    Game* game = Game::Get();
    IProfileMgr* profiles = Profiles();
    if (!game || !profiles) {
        return;
    }
    profiles->CreateProfile(m_EnteredName);
    if (MapScreen* map = game->GetMapScreen()) {
        map->InitProfiles();
        // The new profile is on disk as soon as it has its records, not only at the next save.
        SaveProfiles();
    }
    if (game->GetBoard()) {
        game->CloseBoard(false);
    }
    // The page is noted once, because it decides both whether the old map is dropped and which
    // state follows.
    const bool firstProfile = IsFirstProfilePage();
    if (!firstProfile) {
        // The map is built again for the new profile.
        if (MapScreen* map = game->GetMapScreen()) {
            map->RemoveFromParent(true);
        }
        game->SetMapScreen(nullptr);
    }
    if (KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get()) {
        screens->HideScreen(String(u"MainMenuDialog"), 0);
    }
    if (firstProfile) {
        game->ChangeState(Game::kMap);
        const ProfileInfo* info = GetCurrentProfileInfo();
        // The letter is shown only to a profile still on level 1 whose m_WasDosier is not set.
        if (info && info->m_CurrentLevelNumber == 1 && !info->m_WasDosier) {
            game->ShowDossierLetter();
        }
        MapScreen* map = game->GetMapScreen();
        if (auto* logo = ChildAs<KavellEngine::Instance_Movie>(map, u"Logo_on_map")) {
            const uint32_t frames = logo->GetNumFrames();
            // The logo is put on its last frame and stopped: 30 frames give frame 29. With 0
            // frames the unsigned subtraction would wrap round, so frame 0 is used.
            logo->SetFrame(frames > 0 ? frames - 1 : 0);
            logo->SetPlaying(false);
        }
    } else {
        game->ChangeState(Game::kIntro);
    }
    CloseOk();
}

// Switches to the chosen profile when the result is 1 and the selected slot is not the current
// one. The base class closes the screen in either case.
void ProfileDialog::Close(int32_t result)
{
    IProfileMgr* profiles = Profiles();
    Game* game = Game::Get();
    if (result == 1 && m_SelectedSlot != m_CurrentSlot && profiles && game) {
        // The old volume must be read before SelectProfile, after which GetCurrentProfile no
        // longer gives the profile being left.
        const IProfile* leaving = profiles->GetCurrentProfile();
        const double previousVolume = leaving ? leaving->m_MusicVolume : IProfile::kDefaultVolume;
        profiles->SelectProfile(m_EnteredName);
        const IProfile* chosen = profiles->GetCurrentProfile();
        // The main theme is faded in only if the new profile's music is at least as loud: going
        // from 0.4 to 0.7 passes 0.4 on as the old volume, while going from 0.7 to 0.4 starts no
        // fade.
        if (chosen && chosen->m_MusicVolume >= previousVolume) {
            if (KavellEngine::SoundFadeList* fades = KavellEngine::SoundFadeList::Get()) {
                fades->FadeInSound(String(MusicMgr::kMainTheme), 1.0f, static_cast<float>(previousVolume), 1.0f, false,
                                   false, true);
            }
        }
        if (MapScreen* map = game->GetMapScreen()) {
            map->ReloadProfiles(true);
        }
        if (game->GetBoard()) {
            game->CloseBoard(false);
        }
    }
    Screen::Close(result);
}

void ProfileDialog::OnScreenMessage(const String& message, const String&)
{
    if (message != u"Delete Profile") {
        return;
    }
    // The profile behind the slot: its field may show only the start of a long name.
    IProfileMgr* profiles = Profiles();
    if (const IProfile* profile = SlotProfile(m_SelectedSlot); profile && profiles) {
        profiles->DeleteProfile(profile->GetName());
    }
    // The list has changed, so the slots are filled again and the selection returns to the current
    // profile. If the first of three profiles is deleted while the third is current, the current
    // slot moves from 2 to 1.
    OnShow();
}

} // namespace Petalwick
