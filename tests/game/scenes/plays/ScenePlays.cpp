/*
 * Maps the name of a scene to the function that plays it. The table is built on the first call and
 * kept for the later ones, so a lookup costs one search. Several find-list scenes share one
 * function, and a numbered run of lobby scenes is added by a loop instead of by rows. The caller
 * gets a plain function pointer, owns nothing, and must test it for null before calling.
 */
#include "tests/game/scenes/plays/ScenePlays.h"

#include <map>
#include <string>

#include "tests/game/scenes/plays/ArtGalleryScene2Play.h"
#include "tests/game/scenes/plays/ArtGalleryScene3Play.h"
#include "tests/game/scenes/plays/BakeryCrisisListPlay.h"
#include "tests/game/scenes/plays/BakeryEggsPlay.h"
#include "tests/game/scenes/plays/BridesRoomScene2Play.h"
#include "tests/game/scenes/plays/CasinoScene1Play.h"
#include "tests/game/scenes/plays/CasinoScene2_1Play.h"
#include "tests/game/scenes/plays/CasinoScene3Play.h"
#include "tests/game/scenes/plays/CloseupsKitchenPlay.h"
#include "tests/game/scenes/plays/CloseupsRoomPlay.h"
#include "tests/game/scenes/plays/CloseupsTraysPlay.h"
#include "tests/game/scenes/plays/FindListPlay.h"
#include "tests/game/scenes/plays/GelatoScene1Play.h"
#include "tests/game/scenes/plays/GelatoScene2Play.h"
#include "tests/game/scenes/plays/HighRollerSuiteScene1Play.h"
#include "tests/game/scenes/plays/HotelBakeryScene2Play.h"
#include "tests/game/scenes/plays/HotelBakeryWeddingCrisisPlay.h"
#include "tests/game/scenes/plays/LobbyAnnouncementsPlay.h"
#include "tests/game/scenes/plays/LobbyBagsPlay.h"
#include "tests/game/scenes/plays/LobbyOfficePlay.h"
#include "tests/game/scenes/plays/LobbyScene2Play.h"
#include "tests/game/scenes/plays/LobbyStoreroom1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene1Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene24Play.h"
#include "tests/game/scenes/plays/ReceptionSiteScene27Play.h"
#include "tests/game/scenes/plays/TheaterScene3Play.h"

namespace KavellTest {

ScenePlay FindScenePlay(const std::string& scene)
{
    // One row per scene of the sample's levels; a scene added to the levels adds its play here.
    static const std::map<std::string, ScenePlay> plays = [] {
        // Keys must match the scene's name exactly, case and underscores included, or the lookup
        // misses. A function gets the driver and not the key, so one that stands in several rows,
        // such as PlayFindList, has to learn from the running game which scene it is in.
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
            {"closeups_kitchen_7", &PlayCloseupsKitchen},
            {"brides_room_scene_2", &PlayBridesRoomScene2},
            {"casino_scene_1", &PlayCasinoScene1},
            {"casino_scene_3", &PlayCasinoScene3},
            {"reception_site_scene_24", &PlayReceptionSiteScene24},
            {"art_gallery_scene_3", &PlayArtGalleryScene3},
            {"bakery_crisis_list", &PlayBakeryCrisisList},
            {"high_roller_suite_scene_1", &PlayHighRollerSuiteScene1},
            {"lobby_announcements", &PlayLobbyAnnouncements},
            {"hotel_bakery_scene_2", &PlayHotelBakeryScene2},
            {"gelato_scene_1", &PlayGelatoScene1},
            {"art_gallery_scene_2", &PlayArtGalleryScene2},
            {"gelato_scene_2", &PlayGelatoScene2},
            {"theater_scene_3", &PlayTheaterScene3},
            {"honey_moon_scene_1", &PlayFindList},
            {"santarini_scene_1", &PlayFindList},
        };
        // The lobby's short find lists of the levels before the last.
        for (int scene = 3; scene <= 19; ++scene) {
            // Adds "lobby_scene_3" to "lobby_scene_19", both ends included, which makes 17
            // entries. Scenes 1 and 2 have rows of their own above. emplace leaves a key that is
            // already there as it is, so a row written by hand for, say, "lobby_scene_7" would win
            // over this loop.
            table.emplace("lobby_scene_" + std::to_string(scene), &PlayFindList);
        }
        return table;
    }();
    // find leaves the table unchanged on a miss, where operator[] would add an empty entry and
    // doesn't compile on a const map.
    const auto found = plays.find(scene);
    return found == plays.end() ? nullptr : found->second;
}

} // namespace KavellTest
