#pragma once

namespace Petalwick {

// A view of a part of a shop item (the shop's option views implement it): it shows the option
// the player bought. The photo album asks the views on its spreads before it draws them.
class IBoughtLevelView {
public:
    virtual ~IBoughtLevelView() = default;

    virtual void ShowBoughtLevel() = 0;
};

} // namespace Petalwick
