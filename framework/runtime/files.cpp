#include "files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "cp437.h"
#include "errors.h"
#include "whole_file.h"

namespace rt {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* message) { throw RuntimeError(message); }

char DriveLetter(char letter) {
  const auto c = static_cast<unsigned char>(letter);
  if (c > 127 || !std::isalpha(c)) Fail(msg::kBadFileName);
  return static_cast<char>(std::toupper(c));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Characters DOS does not allow in a file name. The colon is allowed only after the
// drive letter, which is taken off before the parts are looked at.
bool IsForbidden(unsigned char c) {
  return c < 32 || c == 127 || std::strchr("*?\"<>|:", c) != nullptr;
}

// A DOS name taken apart: the drive, the folders leading to the file, the file.
struct DosName {
  char drive = 0;
  std::vector<std::string> folders;
  std::string file;
};

void CheckPart(const std::string& part) {
  if (part == "." || part == "..") Fail(msg::kPathNotFound);
  for (unsigned char c : part) {
    if (IsForbidden(c)) Fail(msg::kBadFileName);
  }
}

DosName ParseDosName(std::string_view text, char default_drive) {
  DosName name;
  name.drive = default_drive;
  if (text.size() >= 2 && text[1] == ':') {
    name.drive = DriveLetter(text[0]);
    text.remove_prefix(2);
  }
  // There is no current folder on a drive but its root, so a leading separator
  // changes nothing.
  if (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);

  std::vector<std::string> parts{{}};
  for (char c : text) {
    if (IsSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  name.file = std::move(parts.back());
  parts.pop_back();
  for (const std::string& folder : parts) {
    if (folder.empty()) Fail(msg::kPathNotFound);
    CheckPart(folder);
  }
  if (name.file.empty()) Fail(msg::kBadFileName);
  CheckPart(name.file);
  name.folders = std::move(parts);
  return name;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// The entry of `folder` that the DOS part names: the exact name if there is one,
// else the first (in sorted order) that differs only in case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& dos_part) {
  const std::string wanted = cp437::ToUtf8(dos_part);
  std::optional<std::string> found;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry == wanted) return entry;
    if (SameIgnoringCase(entry, wanted) && (!found || entry < *found)) found = entry;
  }
  if (!found) return std::nullopt;
  return fs::path(*found);
}

// Whether `path` is `root` or lies below it; both are canonical.
bool IsInside(const fs::path& path, const fs::path& root) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end();
}

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void PutWord(std::vector<uint8_t>& bytes, uint16_t word) {
  bytes.push_back(static_cast<uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<uint8_t>(word >> 8));
}

constexpr uint8_t kImageMark = 253;
constexpr size_t kImageHeaderSize = 7;

}  // namespace

void Drives::Map(char letter, fs::path folder) {
  const char drive = DriveLetter(letter);
  folders_[drive] = std::move(folder);
  if (default_ == 0) default_ = drive;
}

void Drives::SetDefault(char letter) { default_ = DriveLetter(letter); }

fs::path Drives::Resolve(std::string_view dos_name) const {
  const DosName name = ParseDosName(dos_name, default_);
  const auto drive = folders_.find(name.drive);
  if (drive == folders_.end()) Fail(msg::kPathNotFound);

  // Every step is made canonical, following links, and must stay inside the drive's
  // folder, so that no link can lead out of it.
  std::error_code ec;
  const fs::path root = fs::canonical(drive->second, ec);
  if (ec) Fail(msg::kPathNotFound);
  fs::path here = root;
  for (const std::string& folder : name.folders) {
    const auto entry = FindEntry(here, folder);
    if (!entry) Fail(msg::kPathNotFound);
    fs::path next = fs::canonical(here / *entry, ec);
    if (ec || !IsInside(next, root) || !fs::is_directory(next, ec)) Fail(msg::kPathNotFound);
    here = std::move(next);
  }

  const auto entry = FindEntry(here, name.file);
  if (!entry) Fail(msg::kFileNotFound);
  fs::path file = fs::weakly_canonical(here / *entry, ec);
  if (ec) Fail(msg::kFileNotFound);
  if (!IsInside(file, root)) Fail(msg::kPathNotFound);
  if (!fs::is_regular_file(file, ec)) Fail(msg::kFileNotFound);
  return file;
}

fs::path Drives::Locate(std::string_view dos_name) const noexcept {
  try {
    const DosName name = ParseDosName(dos_name, default_);
    const auto drive = folders_.find(name.drive);
    if (drive == folders_.end()) return {};
    fs::path path = drive->second;
    for (const std::string& folder : name.folders) path /= cp437::ToUtf8(folder);
    return path / cp437::ToUtf8(name.file);
  } catch (const std::exception&) {
    return {};
  }
}

RecordFile::RecordFile(std::initializer_list<std::string_view> records) {
  Reserve(records.size());
  for (std::string_view record : records) Append(record);
}

RecordFile::RecordFile(const std::vector<std::string>& records) {
  Reserve(records.size());
  for (const std::string& record : records) Append(record);
}

std::string& RecordFile::OwnBytes() {
  if (!bytes_) bytes_ = std::make_shared<std::string>();
  if (bytes_.use_count() > 1) bytes_ = std::make_shared<std::string>(*bytes_);
  return *bytes_;
}

void RecordFile::Append(std::string_view record) {
  std::string& bytes = OwnBytes();
  record = record.substr(0, kRecordLength);
  bytes += record;
  bytes.append(kRecordLength - record.size(), ' ');
}

void RecordFile::AppendRecords(std::string_view bytes) { OwnBytes() += bytes; }

void RecordFile::Reserve(size_t records) { OwnBytes().reserve(bytes().size() + records * kRecordLength); }

std::string_view RecordFile::Record(int n) const {
  if (n < 1 || n > 32767) Fail(msg::kBadRecordNumber);
  if (n > count()) Fail(msg::kInputPastEnd);
  return (*this)[static_cast<size_t>(n - 1)];
}

size_t LoadImageFile(const fs::path& file, std::span<uint8_t> area) {
  // Only a plain file is read: a folder or a pipe is no image file.
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) Fail(msg::kFileNotFound);
  // The header and the most data its 16-bit length can give.
  const std::optional<std::string> read = ReadWholeFile(file, kImageHeaderSize + 0xFFFF);
  if (!read) Fail(msg::kFileNotFound);
  const auto* bytes = reinterpret_cast<const uint8_t*>(read->data());
  if (!read->empty() && bytes[0] != kImageMark) Fail(msg::kBadFileMode);
  if (read->size() < kImageHeaderSize) Fail(msg::kInputPastEnd);

  const size_t length = Word(bytes + 5);
  if (read->size() - kImageHeaderSize < length) Fail(msg::kInputPastEnd);
  // Checked before anything is copied, so a refused file leaves the area as it was.
  if (length > area.size()) Fail(msg::kOutOfMemory);
  std::copy_n(bytes + kImageHeaderSize, length, area.begin());
  return length;
}

std::vector<uint8_t> MakeImageFile(std::span<const uint8_t> data, uint16_t segment,
                                   uint16_t offset) {
  if (data.size() > 0xFFFF) Fail(msg::kOutOfMemory);  // the length field is 16 bits
  std::vector<uint8_t> bytes{kImageMark};
  PutWord(bytes, segment);
  PutWord(bytes, offset);
  PutWord(bytes, static_cast<uint16_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

}  // namespace rt
