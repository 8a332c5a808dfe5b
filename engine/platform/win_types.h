// Windows-shaped types and numbers that the engine is written against.
// The values are the Windows ones, so messages and key codes keep their meaning.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// NativeWindow is only declared, never defined here, so code that includes this header sees a
// window only as a pointer and never reaches into it.
struct NativeWindow;
using Hwnd = NativeWindow*;  // null: no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(Hwnd, unsigned message, WParam, LParam);

// Messages.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_TIMER = 0x0113;
// Mouse messages run contiguously from 0x0200 to 0x0209; after the move message, each button takes
// three values in the order down, up, double-click.
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;

// System commands (wParam of WM_SYSCOMMAND).
constexpr WParam SC_SCREENSAVE = 0xF140;
constexpr WParam SC_MONITORPOWER = 0xF170;
constexpr WParam SC_CLOSE = 0xF060;

// WM_SIZE kinds (wParam).
constexpr WParam SIZE_RESTORED = 0;
constexpr WParam SIZE_MINIMIZED = 1;
constexpr WParam SIZE_MAXIMIZED = 2;

// Mouse key flags (wParam of mouse messages).
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;
constexpr WParam MK_SHIFT = 0x0004;
constexpr WParam MK_CONTROL = 0x0008;
constexpr WParam MK_MBUTTON = 0x0010;

// Window class styles.
constexpr unsigned CS_VREDRAW = 0x0001;
constexpr unsigned CS_HREDRAW = 0x0002;
constexpr unsigned CS_DBLCLKS = 0x0008;
constexpr unsigned CS_OWNDC = 0x0020;

// Window styles.
constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
// The WS_EX_ values are extended styles, a separate flag word from the WS_ styles above, although
// they share the same 32-bit type.
constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Message box flags and answers.
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_ICONERROR = 0x0010;
constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
constexpr unsigned MB_ICONINFORMATION = 0x0040;
// The answers are values returned by a message box, not flags: MB_YESNO yields IDYES or IDNO, and
// MB_OK yields IDOK.
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Virtual-key codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// Keypad digits follow VK_NUMPAD0 in order, so keypad 7 is 0x60 + 7 = 0x67.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Function keys are consecutive: F10 is F1 + 9 = 0x79 and F12 is F1 + 11 = 0x7B.
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;     // ;
constexpr int VK_OEM_PLUS = 0xBB;  // =
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;  // /
constexpr int VK_OEM_3 = 0xC0;  // `
constexpr int VK_OEM_4 = 0xDB;  // [
constexpr int VK_OEM_5 = 0xDC;  // backslash
constexpr int VK_OEM_6 = 0xDD;  // ]
constexpr int VK_OEM_7 = 0xDE;  // '
constexpr int VK_OEM_8 = 0xDF;  // a character that no US key prints

// One queued message.
struct Msg {
  Hwnd hwnd = nullptr;
  unsigned message = WM_NULL;
  WParam wparam = 0;
  LParam lparam = 0;
  std::uint32_t time = 0;
};

// Window class description, filled before registration (an empty name fails).
struct WindowClass {
  unsigned style = 0;
  WindowProc proc = nullptr;
  int extra_class_bytes = 0;
  int extra_window_bytes = 0;
  bool arrow_cursor = false;
  std::string class_name;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

// Packs two 16-bit coordinates like MAKELPARAM; unpacked as unsigned halves.
inline LParam make_lparam(int low, int high) {
  // Each coordinate is masked to 16 bits before packing; make_lparam(-1, 2) gives 0x0002FFFF, and
  // 70000 would keep only 70000 & 0xFFFF = 4464.
  return static_cast<LParam>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                             ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
// Casting to 32 bits first drops any upper half of a 64-bit LParam; a packed -1 comes back as
// 65535, not -1.
inline int low_word(LParam v) { return static_cast<int>(static_cast<std::uint32_t>(v) & 0xFFFFu); }
// The shift brings the high half down before the mask, so bits above 31 never reach the result.
inline int high_word(LParam v) { return static_cast<int>((static_cast<std::uint32_t>(v) >> 16) & 0xFFFFu); }

}  // namespace platform
