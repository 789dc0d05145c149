#pragma once

#include "engine/scene/Screen.h"

namespace Petalwick {

// "Menu_ConfirmDeleteDialog": OK closes it and tells the open screens to delete the profile the
// profile dialog has selected; any other button only closes it.
class ConfirmDeleteDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(ConfirmDeleteDialog)

    void Close(int32_t result) override;
};

} // namespace Petalwick
