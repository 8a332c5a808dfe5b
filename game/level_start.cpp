#include "game/level_start.h"

void start_level() {}
