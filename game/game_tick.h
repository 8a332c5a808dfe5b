// The 200 ms game tick: the loading handshake, one step of battle time (the
// economy, the survival script, tutorial boxes, per-tick combat, spell timers,
// castle regeneration, the opponent, the random rolls), the frame-rate
// estimate and the damage sampling of the statistics graph.
#pragma once

extern unsigned char frame_drawn;  // set by every frame, cleared by every tick
extern int frames_since_tick;
extern int fps_estimate;
extern int load_ticks;
// The level that is won by holding out, and for how long.
constexpr int SURVIVAL_LEVEL = 4;
constexpr int SURVIVAL_SECONDS = 300;
extern int survival_clock;  // seconds left on the survival level
extern int survival_step_counter;
extern int mana_tick_counter;
extern int science_tick_counter;
// Research points earned in the current battle, 0 to 100.
extern int level_research_points;
extern int previous_player_castle_hp;
extern int previous_enemy_castle_hp;
extern int player_castle_loss;
extern int enemy_castle_loss;
extern int graph_tick_counter;

// The timer callback. Outside the loading it reads no clock and draws
// nothing: a headless run drives the game by setting frame_drawn (and
// frames_since_tick) as a drawn frame does and calling it once per 200 ms of
// game time.
void game_on_timer();
// Forgets the castle hit points of the previous battle, so that a new level's
// starting values are not booked as damage (level start).
void reset_damage_sampling();
