// What the fuzz targets share: bytes as a file the loaders can open by name, a temp
// folder of the process's own, and a host that lets no time pass and has no keys.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/runtime/errors.h"
#include "framework/runtime/host.h"

namespace fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file in memory with a name: the loaders read it as they read a file on disk.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("fuzz", 0)) {}
  ~MemoryFile() { close(fd_); }
  std::filesystem::path Hold(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

// A folder under the temp folder for this process, removed at exit.
inline const std::filesystem::path& TempFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "course-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    static const std::string remove = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(remove, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// No keys, no time: a program that waits for a key ends the run.
class NoKeysHost : public rt::Host {
 public:
  void Idle(rt::Machine&, rt::IdleReason reason, int64_t) override {
    if (reason == rt::IdleReason::Keys || reason == rt::IdleReason::KeyPoll) throw rt::RunEnded{"keys"};
  }
  void Beep() override {}
  int64_t ClockUs() override { return 0; }
};

}  // namespace fuzz
