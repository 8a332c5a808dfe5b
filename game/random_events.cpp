#include "game/random_events.h"

int current_event = EVENT_NONE;
int previous_event = EVENT_NONE;
unsigned char event_started = 0;
unsigned char unit_purchase_blocked = 0;
int shake_step = 0;
std::uint32_t storm_last_time = 0;
std::uint32_t storm_elapsed_ms = 0;
float crate_alpha = 1.0f;
std::uint32_t info_box_last_time = 0;

void EventBanner::roll_event() {}
bool EventBanner::start(GLuint, int, const std::string&, int) { return false; }
void EventBanner::draw() {}

void apply_random_event() {}
void spawn_random_bonus() {}

void BonusCrate::reset() {}
void BonusCrate::drop(Model*, float, int) {}
void BonusCrate::update(float) {}
void BonusCrate::draw() {}
void BonusCrate::try_pickup(SideState*, Army*, int) {}

void InfoBoxQueue::push(int, const std::string&) {}
void InfoBoxQueue::layout() {}
void InfoBoxQueue::draw(float) {}
