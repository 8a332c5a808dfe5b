// The game's objects of engine types, built in the game's main unit
// (game_globals.cpp) in the program's fixed order.
#pragma once

#include "engine/core/frame_timer.h"

// The frame rate that every motion of the game divides by.
extern FrameTimer frame_timer;
