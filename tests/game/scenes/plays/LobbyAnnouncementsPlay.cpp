#include "tests/game/scenes/plays/LobbyAnnouncementsPlay.h"

#include "tests/game/scenes/plays/LocationPlay.h"
#include "tests/game/scenes/plays/TamsinsRoomCrisisPlay.h"

namespace KavellTest {

bool PlayLobbyAnnouncements(GameDriver& game)
{
    if (!ClickLocationZones(game, "lobby_announcements_spopup", NumberedZones("H_1_Announcement_", 20))) {
        return false;
    }
    // The notices alone do not end the lobby while Tamsin's room is still to be done.
    return !LocationWon(game) && ClickLocationZone(game, "lobby_announcements_spopup", "door") &&
           EnterLocationScene(game, u"tamsins_room_crisis") && PlayTamsinsRoomCrisis(game) &&
           ReturnWon(game, u"lobby_announcements");
}

} // namespace KavellTest
