#include "game/frame.h"

SoundId current_music = -1;

void render_frame() {}
void play_screen_music(SoundId) {}
void apply_volume_sliders() {}
bool draw_fade_out() { return false; }
