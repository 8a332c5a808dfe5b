// Input types shared by the window and the GUI: the key array and mouse events.
#pragma once

// 256 bytes indexed by Windows virtual-key code; non-zero while the key is down.
using KeyStates = unsigned char[256];

enum MouseEvent {
  MOUSE_LEFT_DOWN = 0,
  MOUSE_RIGHT_DOWN = 1,
  MOUSE_MIDDLE_DOWN = 2,
  MOUSE_LEFT_DOUBLE = 3,
  MOUSE_RIGHT_DOUBLE = 4,
  MOUSE_MIDDLE_DOUBLE = 5,
  MOUSE_LEFT_UP = 6,
  MOUSE_RIGHT_UP = 7,
  MOUSE_MIDDLE_UP = 8,
};
