// The game's objects, built after the engine's statics and before the program
// entry's, in this order (rows of the game's object table), and destroyed in
// the reverse order at exit. Objects of modules not written yet take their
// place in this list when they come.

#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"

#define GAME_STATIC __attribute__((init_priority(2000)))

FrameTimer frame_timer GAME_STATIC;                   // 12
DamageGraph player_graph GAME_STATIC;                 // 28
DamageGraph enemy_graph GAME_STATIC;                  // 28
MessageLog message_log GAME_STATIC;                   // 29
