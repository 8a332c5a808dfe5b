// Base class of the engine's windows: captions, class name, handle, outer
// rectangle, window-class description and window procedure.
#pragma once

#include <string>

#include "engine/platform/win_types.h"

class Window {
 public:
  Window();
  virtual ~Window();
  // Registers the class and creates the native window; the base does nothing.
  virtual bool create();
  // Once per loop pass when the message queue was empty.
  virtual void on_idle();
  // For every window after every loop pass.
  virtual void on_loop();

  void set_title(const std::string& text);
  void set_inactive_title(const std::string& text);
  void set_loading_title(const std::string& text);
  void set_class_name(const std::string& text);
  std::string get_title() const;
  std::string get_inactive_title() const;
  std::string get_class_name() const;

  platform::Hwnd get_hwnd() const { return hwnd; }

 protected:
  // A fresh class description under this name, with the window's procedure and
  // the arrow cursor; the name is also the window's class name.
  void describe_class(const std::string& name, unsigned style);

  std::string title;
  std::string inactive_title;
  std::string loading_title;
  std::string name_class;
  platform::Hwnd hwnd = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  platform::WindowClass window_class;
  platform::WindowProc message_proc = nullptr;
};
