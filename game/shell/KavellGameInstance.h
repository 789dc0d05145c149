#pragma once

#include <array>
#include <memory>

#include "engine/core/IKavellGame.h"

namespace Petalwick {

class Game;

// The resource packages the game loads at start, in their order; each is an archive named after
// it and a loose folder of the same name.
inline constexpr std::array<const char16_t*, 19> kResourcePackages = {
    u"ui",       u"ui_casino", u"ispypanel", u"PerfectMatch", u"TwentyOne",     u"popups", u"popups_rav",
    u"popups_anim", u"map",    u"particles", u"letters",      u"effects",       u"Hexiom", u"GOWN_b1",
    u"Bouquet_b2", u"Cake_b3", u"Photoalbum_p1", u"cas",      u"scene_animations"};

// The start-up record of the game: its title, icon and logical screen.
void FillGameInitParams(KavellEngine::SKavellGameInitParams& params);

// The game as the engine sees it: at start-up it loads the game's packages and makes the game
// object, which it then steps, pauses, resumes and saves as the engine asks.
class KavellGameInstance : public KavellEngine::IKavellGame {
public:
    KavellGameInstance();
    ~KavellGameInstance() override;

    bool Initialize() override;
    // Saves the profile store; the window always closes.
    bool OnCloseRequest() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void AppendSettingsReport(KavellEngine::StringList& names, KavellEngine::StringList& values) override;
    // The game goes while the engine it uses still stands.
    void Shutdown() override;
    void Update() override;
    void OnDeviceRestored() override;

    // Null until Initialize made it, and again after a failed start or the shutdown.
    Game* GetGame() const { return m_Game.get(); }

private:
    // Every package in order; false at the first that fails.
    bool LoadResourcePackages();

    std::unique_ptr<Game> m_Game;
};

} // namespace Petalwick
