#include "tests/game/scenes/plays/ScenePlays.h"

#include <map>

#include "tests/game/scenes/plays/FindListPlay.h"
#include "tests/game/scenes/plays/LobbyScene2Play.h"
#include "tests/game/scenes/plays/LobbyStoreroom1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"

namespace KavellTest {

ScenePlay FindScenePlay(const std::string& scene)
{
    // One row per scene of the sample's levels; a scene added to the levels adds its play here.
    static const std::map<std::string, ScenePlay> plays = {
        {"lobby_scene_1", &PlayFindList},
        {"bakery_scene_1", &PlayFindList},
        {"lobby_scene_2", &PlayLobbyScene2},
        {"reception_site_scene_1", &PlayReceptionSiteScene1},
        {"lobby_storeroom_1", &PlayLobbyStoreroom1},
    };
    const auto found = plays.find(scene);
    return found == plays.end() ? nullptr : found->second;
}

} // namespace KavellTest
