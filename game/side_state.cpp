#include "game/side_state.h"

SideState player_side;
SideState enemy_side;
unsigned char enemy_caustic = 0;

SideState& side_record(int side) { return side == 0 ? player_side : enemy_side; }
