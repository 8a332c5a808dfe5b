#include "game/opponent.h"

OpponentAi opponent_ai;

void OpponentAi::tick(bool) {}
bool OpponentAi::buy_light_unit() { return false; }
bool OpponentAi::buy_heavy_unit() { return false; }
bool OpponentAi::buy_archer() { return false; }
bool OpponentAi::buy_catapult() { return false; }
bool OpponentAi::buy_gold_mine() { return false; }
bool OpponentAi::buy_smithy() { return false; }
bool OpponentAi::buy_armoury() { return false; }
bool OpponentAi::buy_range() { return false; }
bool OpponentAi::buy_workshop() { return false; }
bool OpponentAi::buy_wall() { return false; }
bool OpponentAi::cast_resources() { return false; }
bool OpponentAi::cast_fireball() { return false; }
bool OpponentAi::cast_drain() { return false; }
bool OpponentAi::summon_monster() { return false; }
