// A file of the host's file system read whole: the course's own files (script, text,
// key script, progress) and the tests' files all come in through here.
#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace rt {

// The file's bytes, at most `most_bytes` of them (the start of a longer file); nothing
// when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         size_t most_bytes = std::numeric_limits<size_t>::max());

}  // namespace rt
