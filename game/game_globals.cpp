// The game's objects, built after the engine's statics and before the program
// entry's, in this order, and destroyed in the reverse order at exit. The
// numbers are each object's place in the game's start-up order (the engine
// logs that some objects open take their running numbers from it); objects of
// modules not written yet take the free places when they come.

#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"

#define GAME_STATIC __attribute__((init_priority(2000)))

FrameTimer frame_timer GAME_STATIC;                   // 12
DamageGraph player_graph GAME_STATIC;                 // 28
DamageGraph enemy_graph GAME_STATIC;                  // 28
MessageLog message_log GAME_STATIC;                   // 29
