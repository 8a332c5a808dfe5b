// Copying runs of ints between arrays.
#pragma once

// Copies count ints, first to last; nothing when count is 0 or less.
void copy_ints(int* destination, const int* source, int count);
