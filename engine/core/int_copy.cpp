/*
 * Element-by-element int copy, walking indices upward from 0.
 */
#include "engine/core/int_copy.h"

void copy_ints(int* destination, const int* source, int count) {
  for (int i = 0; i < count; ++i) destination[i] = source[i];
}
