/*
 * The base of every engine window stores its captions, class name and class description. Its
 * create fails and its loop hooks do nothing, so a derived window such as GlWindow supplies them.
 */
#include "engine/window/window.h"

Window::Window() = default;

Window::~Window() = default;

bool Window::create() { return false; }

void Window::on_idle() {}

void Window::on_loop() {}

void Window::set_title(const std::string& text) { title = text; }

void Window::set_inactive_title(const std::string& text) { inactive_title = text; }

void Window::set_loading_title(const std::string& text) { loading_title = text; }

void Window::set_class_name(const std::string& text) { name_class = text; }

std::string Window::get_title() const { return title; }

std::string Window::get_inactive_title() const { return inactive_title; }

std::string Window::get_class_name() const { return name_class; }

// message_proc is copied at this moment, so it must be set first; a later change to it does not
// reach the class description.
void Window::describe_class(const std::string& name, unsigned style) {
  window_class = platform::WindowClass{};
  window_class.style = style;
  window_class.proc = message_proc;
  window_class.arrow_cursor = true;
  window_class.class_name = name;
  name_class = name;
}
