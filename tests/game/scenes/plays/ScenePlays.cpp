#include "tests/game/scenes/plays/ScenePlays.h"

#include <map>
#include <string>

#include "tests/game/scenes/plays/BakeryEggsPlay.h"
#include "tests/game/scenes/plays/BridesRoomScene2Play.h"
#include "tests/game/scenes/plays/CasinoScene1Play.h"
#include "tests/game/scenes/plays/CasinoScene2_1Play.h"
#include "tests/game/scenes/plays/CasinoScene3Play.h"
#include "tests/game/scenes/plays/CloseupsRoomPlay.h"
#include "tests/game/scenes/plays/CloseupsTraysPlay.h"
#include "tests/game/scenes/plays/FindListPlay.h"
#include "tests/game/scenes/plays/HotelBakeryWeddingCrisisPlay.h"
#include "tests/game/scenes/plays/LobbyBagsPlay.h"
#include "tests/game/scenes/plays/LobbyOfficePlay.h"
#include "tests/game/scenes/plays/LobbyScene2Play.h"
#include "tests/game/scenes/plays/LobbyStoreroom1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene24Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene27Play.h"

namespace KavellTest {

ScenePlay FindScenePlay(const std::string& scene)
{
    // One row per scene of the sample's levels; a scene added to the levels adds its play here.
    static const std::map<std::string, ScenePlay> plays = [] {
        std::map<std::string, ScenePlay> table = {
            {"lobby_scene_1", &PlayFindList},
            {"bakery_scene_1", &PlayFindList},
            {"lobby_scene_2", &PlayLobbyScene2},
            {"hotel_bakery_wedding_crisis", &PlayHotelBakeryWeddingCrisis},
            {"reception_site_scene_1", &PlayReceptionSiteScene1},
            {"casino_scene_2_1", &PlayCasinoScene2_1},
            {"lobby_storeroom_1", &PlayLobbyStoreroom1},
            {"lobby_office", &PlayLobbyOffice},
            {"reception_site_scene_27", &PlayReceptionSiteScene27},
            {"lobby_bags", &PlayLobbyBags},
            {"bakery_eggs", &PlayBakeryEggs},
            {"closeups_room_7", &PlayCloseupsRoom},
            {"closeups_trays_7", &PlayCloseupsTrays},
            {"brides_room_scene_2", &PlayBridesRoomScene2},
            {"casino_scene_1", &PlayCasinoScene1},
            {"casino_scene_3", &PlayCasinoScene3},
            {"reception_site_scene_24", &PlayReceptionSiteScene24},
            {"honey_moon_scene_1", &PlayFindList},
            {"santarini_scene_1", &PlayFindList},
        };
        // The lobby's short find lists of the levels before the last.
        for (int scene = 3; scene <= 22; ++scene) {
            table.emplace("lobby_scene_" + std::to_string(scene), &PlayFindList);
        }
        return table;
    }();
    const auto found = plays.find(scene);
    return found == plays.end() ? nullptr : found->second;
}

} // namespace KavellTest
