#include "framework/runtime/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>

namespace rt {

// Read with the system's calls rather than a stream: in the browser player a stream's
// every call goes through emscripten's exception wrapper, and the first one sets up
// the locale, all on the way to the first screen.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t most_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)  // a guess: the file may change
    bytes.reserve(static_cast<size_t>(std::min<uintmax_t>(static_cast<uintmax_t>(st.st_size), most_bytes)));
  std::array<char, 1 << 16> chunk;
  bool failed = false;
  while (bytes.size() < most_bytes) {
    const ssize_t n = ::read(fd, chunk.data(), std::min(chunk.size(), most_bytes - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    failed = n < 0;
    if (n <= 0) break;
    bytes.append(chunk.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  if (failed) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace rt
