// The entry point of the window module (window_module.h).
#include "hosts/window/window_module.h"

#include <type_traits>

#include "hosts/window/window_host.h"

extern "C" __attribute__((visibility("default"))) window::Window* course_open_window(
    const window::WindowOptions& options, std::string& error) {
  std::unique_ptr<window::WindowHost> host = window::WindowHost::Open(options);
  if (!host) error = window::WindowHost::LastError();
  return host.release();
}
static_assert(std::is_same_v<decltype(&course_open_window), window::OpenWindowEntry>);
