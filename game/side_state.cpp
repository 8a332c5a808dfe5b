/*
 * Side records, the caustic flag, the index lookup, and sums widened to 64 bits then clamped, so
 * INT_MAX plus 5 gives INT_MAX.
 */
#include "game/side_state.h"

#include <climits>

SideState player_side;
SideState enemy_side;
unsigned char enemy_caustic = 0;

SideState& side_record(int side) { return side == 0 ? player_side : enemy_side; }

int capped_sum(int value, int amount) {
  const long long sum = static_cast<long long>(value) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
