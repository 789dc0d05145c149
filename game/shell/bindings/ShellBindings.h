#pragma once

struct lua_State;

namespace Petalwick {

// The script classes of the game shell's classes, one registration each. Each class is bound
// under its own name with its base's binding as base and a default constructor; the game's
// classes add no methods of their own, scripts use those of the engine's bases.
void RegisterMapScreenScript(lua_State* state);
void RegisterHudScript(lua_State* state);
void RegisterLocationViewScript(lua_State* state);
void RegisterProfileDialogScript(lua_State* state);
void RegisterMainMenuDialogScript(lua_State* state);
void RegisterConfirmDeleteDialogScript(lua_State* state);
void RegisterLetterScript(lua_State* state);
void RegisterPhoneScript(lua_State* state);
void RegisterPhotoAlbumScript(lua_State* state);
void RegisterConfirmQuitDialogScript(lua_State* state);
void RegisterOptionsDialogScript(lua_State* state);
void RegisterHelpDialogScript(lua_State* state);
void RegisterCreditsDialogScript(lua_State* state);
void RegisterHighScoresDialogScript(lua_State* state);
void RegisterTutorialBalloonScript(lua_State* state);

} // namespace Petalwick
