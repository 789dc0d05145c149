/*
 * Shows a help movie one frame at a time. A click on a page button asks for the neighbouring
 * frame, TurnTo checks it against the movie's length, and UpdateButtons then enables the buttons
 * to match. No page number is stored here: the movie's current frame is the page. OnReady checks
 * that the widgets exist before the buttons are first updated.
 */
#include "game/shell/HelpDialog.h"

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::Instance_Movie;

KAVELL_IMPLEMENT_INSTANCE_CLASS(HelpDialog, KavellEngine::Screen, u"HelpDialog", &RegisterHelpDialogScript)

namespace {

constexpr char16_t kPages[] = u"helpFrames";
constexpr char16_t kPrevButton[] = u"prevButton";
constexpr char16_t kNextButton[] = u"nextButton";

} // namespace

Instance_Movie* HelpDialog::Pages() const
{
    return ChildAs<Instance_Movie>(this, kPages);
}

Button* HelpDialog::PrevButton() const
{
    return ChildAs<Button>(this, kPrevButton);
}

Button* HelpDialog::NextButton() const
{
    return ChildAs<Button>(this, kNextButton);
}

void HelpDialog::OnReady(const KavellEngine::WeakHandle& handle)
{
    // Ready events for other handles go straight to the base class, so the setup runs only for the
    // dialog itself.
    if (handle != GetHandle()) {
        Screen::OnReady(handle);
        return;
    }
    SetDialogCentringOrigin(*this);
    Screen::OnReady(handle);
    for (const char16_t* widget : {kPages, kPrevButton, kNextButton}) {
        if (!FindChildByPath(KavellEngine::String(widget)).IsValid()) {
            CloseForMissingWidget(*this, widget);
            return;
        }
    }
    UpdateButtons();
}

void HelpDialog::OnButtonClicked(Button* button)
{
    if (!button) {
        return;
    }
    Instance_Movie* pages = Pages();
    const KavellEngine::String& name = button->GetName();
    if (name == kPrevButton && pages) {
        TurnTo(int64_t(pages->GetFrame()) - 1);
    } else if (name == kNextButton && pages) {
        TurnTo(int64_t(pages->GetFrame()) + 1);
    } else if (name == u"cancelButton") {
        CloseCancel();
    }
}

void HelpDialog::TurnTo(int64_t page)
{
    Instance_Movie* pages = Pages();
    // The signed 64-bit page lets a step back from frame 0 arrive as -1 and be refused, where an
    // unsigned value would wrap round.
    if (pages && page >= 0 && page < int64_t(pages->GetNumFrames())) {
        pages->SetFrame(static_cast<uint32_t>(page));
    }
    UpdateButtons();
}

void HelpDialog::UpdateButtons()
{
    const Instance_Movie* pages = Pages();
    if (!pages) {
        return;
    }
    const uint32_t page = pages->GetFrame();
    if (Button* prev = PrevButton()) {
        prev->SetEnabled(page != 0);
    }
    if (Button* next = NextButton()) {
        // With 5 frames, page 3 gives 4 < 5 and the button stays on; page 4 gives 5 < 5 and it
        // goes off.
        next->SetEnabled(page + 1 < pages->GetNumFrames());
    }
}

} // namespace Petalwick
