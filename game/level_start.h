// The start of a battle: every piece of battle state reset, both sides set up
// from the mission tables, the HUD of the level shown and its models loaded.
#pragma once

void start_level();
