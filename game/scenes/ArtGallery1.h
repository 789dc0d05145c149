#pragma once

#include <vector>

#include "game/scenes/CounterLocation.h"

namespace Petalwick {

// The gallery's cards of four suits and sixteen letters; the number of finds still needed shows
// in the panel's "count". A letter found shows at once in the list's "letters" movie. When all
// is collected the scene popup "pictures_spopup" moves on and the scene is won.
class ArtGallery1 : public CounterLocation {
    KAVELL_DECLARE_INSTANCE_CLASS(ArtGallery1)

    static constexpr int32_t kLetters = 16;
    static constexpr char16_t kPicturesPopup[] = u"pictures_spopup";

    ArtGallery1();

    void Reset() override;
    const std::vector<bool>& GetFoundLetters() const { return m_FoundLetters; }

protected:
    void Win(Puzzle* puzzle) override;
    void OnCollected(int kind, const KavellEngine::String& id) override;
    void ReadExtraMembers(const KavellEngine::XmlNode& element) override;
    void WriteExtraMembers(KavellEngine::XmlNode& element) const override;
    void ShowExtras() override;

private:
    void ShowLetter(int32_t number);

    std::vector<bool> m_FoundLetters;
};

} // namespace Petalwick
