#include "game/side_state.h"

SideState player_side;
SideState enemy_side;
unsigned char enemy_caustic = 0;
