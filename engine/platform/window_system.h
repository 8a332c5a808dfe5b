// Native windows, window classes, the message queue, window timers, focus,
// captions, cursor position and display modes, over SDL2.
//
// The shape is that of Windows: a class names a window procedure; creation sends
// WM_CREATE synchronously; a destroyed window stays a valid (dead) handle;
// peek_message removes at most one message; timers are synthesised on the main
// thread when the queue is empty (at most one pending per timer, no backlog).
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/win_types.h"

namespace platform {

// Starts SDL's video subsystem on first use; false when no display can be had.
bool init_video();

// Classes. Registration fails for an empty name, no procedure or a name in use.
bool register_class(const WindowClass& window_class);
bool is_class_registered(const std::string& class_name);

// Creates a hidden native window of a registered class; x, y place the client
// area, width x height is its size. WM_CREATE reaches the procedure before this
// returns. Null when the class is unknown or SDL refuses the window.
Hwnd create_window(std::uint32_t ex_style, const std::string& class_name, const std::string& title, std::uint32_t style,
                   int x, int y, int width, int height);
// Sends WM_DESTROY and takes the native window away; the handle stays dead.
bool destroy_window(Hwnd hwnd);
bool is_window(Hwnd hwnd);

bool set_window_text(Hwnd hwnd, const std::string& text_cp1250);
std::string get_window_text(Hwnd hwnd);
bool show_window(Hwnd hwnd, int show_command);
bool update_window(Hwnd hwnd);
bool set_foreground_window(Hwnd hwnd);
// Gives the keyboard focus; WM_KILLFOCUS and WM_SETFOCUS are sent at once.
Hwnd set_focus(Hwnd hwnd);
Hwnd get_focus();
bool get_client_rect(Hwnd hwnd, Rect* rect);
// Cursor position in client pixels of the window; may lie outside it (negative too).
bool get_cursor_pos_client(Hwnd hwnd, Point* point);
std::string get_class_name(Hwnd hwnd);

// Messages.
bool peek_message(Msg* msg);  // removes at most one message; false when none waits
bool post_message(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam);
LResult send_message(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam);
void post_quit_message(int exit_code);
bool translate_message(const Msg& msg);
LResult dispatch_message(const Msg& msg);
// Marks the window as needing a paint. As on Windows, requests merge: the
// window gets one WM_PAINT, made when the queue is empty (before timers).
bool request_paint(Hwnd hwnd);
// Default handling: WM_CLOSE destroys the window; no quit message is ever posted.
LResult def_window_proc(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam);

// Window timer with an id on a window; replaces a timer of the same id.
bool set_timer(Hwnd hwnd, unsigned id, unsigned period_ms);
bool kill_timer(Hwnd hwnd, unsigned id);

// Display modes: true when the display lists exactly width x height; the next
// pop-up window of that size then opens fullscreen in that mode.
bool change_display_settings(int width, int height, int bits_per_pixel);

// --- Test seams ---------------------------------------------------------------
// Puts a message at the end of the queue as if the system had sent it.
void inject_message(const Msg& msg);
// Feeds a mouse button event through the same translation as SDL's events
// (button 1 left, 2 middle, 3 right), with the double-click rule applied.
void inject_mouse_button(Hwnd hwnd, int button, bool down, int x, int y);
// Feeds a key event through the same translation (SDL scancode, repeat, Alt held).
void inject_key(Hwnd hwnd, int sdl_scancode, bool down, bool repeat, bool alt);
// Feeds focus and size changes (minimised gives 0 x 0).
void inject_focus(Hwnd hwnd, bool gained);
void inject_minimise(Hwnd hwnd, bool minimised);
// Drops every queued message and pending timer (between tests).
void reset_message_queue();
// Virtual-key code of an SDL scancode; 0 when the key has none.
int virtual_key_from_scancode(int sdl_scancode);

}  // namespace platform
