// Files: drive letters mapped to folders, DOS file names resolved inside them, file 1
// as a file of 40-character records, and image files loaded into data areas.
#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr size_t kRecordLength = 40;

class Drives {
 public:
  // Letter A-Z, any case; another character is a "Bad file name". The folder need not
  // exist yet: it is looked at when a name is resolved.
  void Map(char letter, std::filesystem::path folder);
  // The drive used when a name carries no letter: the first one mapped, unless set.
  void SetDefault(char letter);
  // Finds a DOS name ("A:CHEMSET.SCR", "B:\DATA\CHNK.SCR", "scroll.bin") inside its
  // drive's folder and returns the file's canonical path. The name is an optional
  // letter and colon, then parts separated by "\" or "/"; a leading separator means
  // the root, which is also where a name without one starts. Each part is matched
  // case-insensitively against the folder's entries (an exact match first).
  // "Path not found": an unmapped drive, a "." or ".." part, an empty part between
  // separators, a folder that is not there, and anything that, links followed, lies
  // outside the drive's folder. "Bad file name": an empty file name or a character
  // DOS forbids (control characters, * ? " < > | :). "File not found": no such file,
  // or one that is not a plain file.
  std::filesystem::path Resolve(std::string_view dos_name) const;
  // Where the name would lie, for messages: the drive's folder and the name's parts
  // as written, found or not; empty when the name or its drive does not parse.
  std::filesystem::path Locate(std::string_view dos_name) const noexcept;

 private:
  std::map<char, std::filesystem::path> folders_;
  char default_ = 0;
};

// The course text file: records numbered from 1, each exactly 40 bytes, held one
// after the other in one buffer (a record costs its 40 bytes and nothing more). Copies
// share the buffer, so the course and the machine hold one course text between them;
// a copy that is appended to takes a buffer of its own first.
class RecordFile {
 public:
  RecordFile() = default;
  // Each record is padded with blanks or cut to 40 bytes.
  RecordFile(std::initializer_list<std::string_view> records);
  explicit RecordFile(const std::vector<std::string>& records);

  // One record at the end, padded with blanks or cut to 40 bytes.
  void Append(std::string_view record);
  // Whole records at the end: `bytes` is a multiple of 40 bytes long.
  void AppendRecords(std::string_view bytes);
  void Reserve(size_t records);

  // Record n. Below 1 (or beyond 32767) is "Bad record number"; past the last
  // record is "Input past end".
  std::string_view Record(int n) const;
  // Record i counted from 0, for walking the file; i must be below size().
  std::string_view operator[](size_t i) const { return bytes().substr(i * kRecordLength, kRecordLength); }
  size_t size() const { return bytes().size() / kRecordLength; }
  int count() const { return static_cast<int>(size()); }
  bool empty() const { return size() == 0; }
  // Every record, one after the other: the bytes of a file of 40-byte records.
  std::string_view bytes() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }

  friend bool operator==(const RecordFile& a, const RecordFile& b) { return a.bytes() == b.bytes(); }

 private:
  std::string& OwnBytes();

  std::shared_ptr<std::string> bytes_;
};

// Reads an image file (byte 253, 16-bit little-endian segment, offset and length,
// then the bytes) into `area`, from its first byte on, and returns the number of
// bytes stored; the load address in the file is not used. A file that does not open
// (or is no plain file) is "File not found", a wrong first byte "Bad file mode", a
// header shorter than 7 bytes or a length beyond the end of the file "Input past
// end", more bytes than the area holds "Out of memory". On any failure nothing at
// all is written into the area.
size_t LoadImageFile(const std::filesystem::path& file, std::span<uint8_t> area);

// The image file format, for tools: the header and the data (at most 65535 bytes,
// else "Out of memory").
std::vector<uint8_t> MakeImageFile(std::span<const uint8_t> data, uint16_t segment = 0,
                                   uint16_t offset = 0);

}  // namespace rt
