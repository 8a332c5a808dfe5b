// Switching OpenGL into a 2D pixel overlay and back; callers pair the two
// around their 2D drawing.
#pragma once

// Depth test off; projection pushed and set to the viewport's pixels (origin at
// the top left, y down); modelview pushed and reset.
void begin_2d();
// Both matrices popped, depth test on; the modelview matrix stays current.
void end_2d();
