#include "framework/runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "framework/runtime/errors.h"
#include "testing/support/run_course.h"

namespace rt {
namespace {
namespace fs = std::filesystem;

// The message of the RuntimeError `action` throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.what();
  }
  return "";
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A fresh folder of its own under the system's temporary folder, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  course::testing::TempFolder folder_{"runtime-files-test"};
  const fs::path base_ = folder_.path();
};

// The drive A folder:
//   CHEMSET.SCR  CHNK.SCR  MIXED.SCR  Mixed.scr  Data/chnk.scr  etc/passwd  pipe
//   inner.scr -> Data/chnk.scr      (a link that stays inside)
//   leak.scr  -> ../outside/secret  (a link that leads out)
//   out       -> ../outside         (a folder link that leads out)
// and beside it: outside/secret, outside/passwd.
class DrivesTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    disk_ = base_ / "disk";
    fs::create_directories(disk_ / "Data");
    fs::create_directories(disk_ / "etc");
    fs::create_directories(base_ / "outside");
    for (const char* file : {"CHEMSET.SCR", "CHNK.SCR", "MIXED.SCR", "Mixed.scr",
                             "Data/chnk.scr", "etc/passwd"}) {
      WriteFile(disk_ / file, file);
    }
    WriteFile(base_ / "outside/secret", "secret");
    WriteFile(base_ / "outside/passwd", "secret");
    fs::create_symlink("Data/chnk.scr", disk_ / "inner.scr");
    fs::create_symlink("../outside/secret", disk_ / "leak.scr");
    fs::create_directory_symlink("../outside", disk_ / "out");
    ASSERT_EQ(::mkfifo((disk_ / "pipe").c_str(), 0600), 0);
    drives_.Map('a', disk_);
  }

  fs::path disk_;
  Drives drives_;
};

struct NameCase {
  std::string dos_name;
  std::string found;  // the file inside the drive folder, or empty when refused
  std::string error;  // the message when refused
};

TEST_F(DrivesTest, ResolvesDosNamesInsideTheDriveOnly) {
  const NameCase cases[] = {
      {"A:CHEMSET.SCR", "CHEMSET.SCR", ""},
      {"a:chemset.scr", "CHEMSET.SCR", ""},
      {"CHEMSET.SCR", "CHEMSET.SCR", ""},  // the default drive
      {"A:\\CHEMSET.SCR", "CHEMSET.SCR", ""},
      {"A:\\DATA\\CHNK.SCR", "Data/chnk.scr", ""},
      {"A:/data/Chnk.Scr", "Data/chnk.scr", ""},
      {"A:DATA\\CHNK.SCR", "Data/chnk.scr", ""},
      // DataPath + "CHNK.SCR" with DataPath "A:" and "A:\DATA\".
      {std::string("A:") + "CHNK.SCR", "CHNK.SCR", ""},
      {std::string("A:\\DATA\\") + "CHNK.SCR", "Data/chnk.scr", ""},
      // An exact match wins over one that differs in case.
      {"A:MIXED.SCR", "MIXED.SCR", ""},
      {"A:Mixed.scr", "Mixed.scr", ""},
      {"A:mixed.SCR", "MIXED.SCR", ""},
      // An absolute name is absolute on the drive, never on the host.
      {"A:/etc/passwd", "etc/passwd", ""},
      {"A:\\ETC\\PASSWD", "etc/passwd", ""},
      {"A:inner.scr", "Data/chnk.scr", ""},
      {"A:..\\x", "", msg::kPathNotFound},
      {"A:..\\outside\\secret", "", msg::kPathNotFound},
      {"A:\\DATA\\..\\CHEMSET.SCR", "", msg::kPathNotFound},
      {"A:.\\CHEMSET.SCR", "", msg::kPathNotFound},
      {"A:..", "", msg::kPathNotFound},
      {"A:DATA\\\\CHNK.SCR", "", msg::kPathNotFound},
      {"A:\\\\CHEMSET.SCR", "", msg::kPathNotFound},
      {"A:leak.scr", "", msg::kPathNotFound},
      {"A:OUT\\SECRET", "", msg::kPathNotFound},
      {"A:out/passwd", "", msg::kPathNotFound},
      {"A:NODIR\\CHNK.SCR", "", msg::kPathNotFound},
      {"A:CHEMSET.SCR\\X", "", msg::kPathNotFound},
      {"C:CHEMSET.SCR", "", msg::kPathNotFound},
      {"A:NOTHERE.SCR", "", msg::kFileNotFound},
      {"A:DATA", "", msg::kFileNotFound},
      {"A:pipe", "", msg::kFileNotFound},
      {"A:", "", msg::kBadFileName},
      {"A:\\DATA\\", "", msg::kBadFileName},
      {"A:CHEM*.SCR", "", msg::kBadFileName},
      {"A:CHEMSET.SC?", "", msg::kBadFileName},
      {"A:a|b", "", msg::kBadFileName},
      {"A:a<b>", "", msg::kBadFileName},
      {"A:\"CHEMSET.SCR\"", "", msg::kBadFileName},
      {"A:CHEM:SET.SCR", "", msg::kBadFileName},
      {"A:CHEM\tSET.SCR", "", msg::kBadFileName},
      {std::string("A:CHEMSET.SCR\0.txt", 18), "", msg::kBadFileName},
      {"1:CHEMSET.SCR", "", msg::kBadFileName},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.dos_name);
    if (c.error.empty()) {
      fs::path found;
      EXPECT_EQ(ErrorOf([&] { found = drives_.Resolve(c.dos_name); }), "");
      EXPECT_EQ(found, fs::canonical(disk_ / c.found));
    } else {
      EXPECT_EQ(ErrorOf([&] { drives_.Resolve(c.dos_name); }), c.error);
    }
  }
}

TEST_F(DrivesTest, ANameWithoutLetterUsesTheDefaultDrive) {
  fs::create_directory(base_ / "b");
  WriteFile(base_ / "b/CHEMSET.SCR", "b");
  drives_.Map('B', base_ / "b");
  EXPECT_EQ(drives_.Resolve("CHEMSET.SCR"), fs::canonical(disk_ / "CHEMSET.SCR"));
  drives_.SetDefault('b');
  EXPECT_EQ(drives_.Resolve("CHEMSET.SCR"), fs::canonical(base_ / "b/CHEMSET.SCR"));
  EXPECT_EQ(drives_.Resolve("A:CHEMSET.SCR"), fs::canonical(disk_ / "CHEMSET.SCR"));
}

TEST_F(DrivesTest, NoDriveOrAMissingFolderIsPathNotFound) {
  Drives none;
  EXPECT_EQ(ErrorOf([&] { none.Resolve("CHEMSET.SCR"); }), msg::kPathNotFound);
  Drives gone;
  gone.Map('A', base_ / "not-there");
  EXPECT_EQ(ErrorOf([&] { gone.Resolve("A:CHEMSET.SCR"); }), msg::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { gone.Map('?', base_); }), msg::kBadFileName);
}

TEST_F(DrivesTest, ALinkedDriveFolderIsFollowedOnce) {
  // The drive folder itself may be a link; what counts is where it leads.
  fs::create_directory_symlink(disk_, base_ / "link-to-disk");
  Drives linked;
  linked.Map('A', base_ / "link-to-disk");
  EXPECT_EQ(linked.Resolve("A:DATA\\CHNK.SCR"), fs::canonical(disk_ / "Data/chnk.scr"));
  EXPECT_EQ(ErrorOf([&] { linked.Resolve("A:leak.scr"); }), msg::kPathNotFound);
}

class ImageFileTest : public TempFolder {
 protected:
  fs::path Write(std::string_view bytes) {
    const fs::path path = base_ / "image.scr";
    WriteFile(path, bytes);
    return path;
  }
};

TEST_F(ImageFileTest, LoadsTheDataToTheStartOfTheArea) {
  const std::vector<uint8_t> data{1, 2, 3, 4, 5};
  // The load address in the file plays no part; bytes after the data are ignored.
  const fs::path file = Write(Bytes(MakeImageFile(data, 0xB800, 0x1234)) + "extra");
  std::vector<uint8_t> area(8, 0xAA);
  EXPECT_EQ(LoadImageFile(file, area), 5u);
  EXPECT_EQ(area, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0xAA, 0xAA, 0xAA}));
}

TEST_F(ImageFileTest, MakeImageFileWritesTheHeaderLittleEndian) {
  const std::vector<uint8_t> data{9, 8, 7};
  EXPECT_EQ(MakeImageFile(data, 0xB800, 0x1234),
            (std::vector<uint8_t>{253, 0x00, 0xB8, 0x34, 0x12, 3, 0, 9, 8, 7}));
  const std::vector<uint8_t> big(300, 1);
  const std::vector<uint8_t> file = MakeImageFile(big);
  EXPECT_EQ(file[5], 300 % 256);
  EXPECT_EQ(file[6], 300 / 256);
  const std::vector<uint8_t> too_big(0x10000, 1);
  EXPECT_EQ(ErrorOf([&] { MakeImageFile(too_big); }), msg::kOutOfMemory);
}

TEST_F(ImageFileTest, ExactlyFillingTheAreaIsAllowed) {
  const std::vector<uint8_t> data(42, 7);
  std::vector<uint8_t> area(42, 0);
  EXPECT_EQ(LoadImageFile(Write(Bytes(MakeImageFile(data))), area), 42u);
  EXPECT_EQ(area, data);
}

struct BadImage {
  const char* what;
  std::string bytes;
  const char* error;
};

TEST_F(ImageFileTest, ABadFileLeavesTheAreaUntouched) {
  const std::string header = {char(253), 0, 0, 0, 0};
  const BadImage cases[] = {
      {"more data than the area", Bytes(MakeImageFile(std::vector<uint8_t>(9, 1))),
       msg::kOutOfMemory},
      {"a wrong first byte", std::string{char(254), 0, 0, 0, 0, 1, 0, 1}, msg::kBadFileMode},
      {"a text file", "hello, world", msg::kBadFileMode},
      {"a length past the end", header + std::string{5, 0} + "abc", msg::kInputPastEnd},
      {"a short header", std::string{char(253), 0, 0}, msg::kInputPastEnd},
      {"an empty file", "", msg::kInputPastEnd},
  };
  for (const BadImage& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Write(c.bytes);
    std::vector<uint8_t> area(8, 0xAA);
    EXPECT_EQ(ErrorOf([&] { LoadImageFile(file, area); }), c.error);
    EXPECT_EQ(area, std::vector<uint8_t>(8, 0xAA));
  }
}

TEST_F(ImageFileTest, AMissingFileOrAFolderIsFileNotFound) {
  std::vector<uint8_t> area(8);
  EXPECT_EQ(ErrorOf([&] { LoadImageFile(base_ / "missing.scr", area); }), msg::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { LoadImageFile(base_, area); }), msg::kFileNotFound);
}

TEST(RecordFile, RecordsAreFortyBytesNumberedFromOne) {
  const RecordFile file({"first", std::string(40, 'x'), std::string(45, 'y')});
  EXPECT_EQ(file.count(), 3);
  EXPECT_EQ(file.Record(1), "first" + std::string(35, ' '));
  EXPECT_EQ(file.Record(2), std::string(40, 'x'));
  EXPECT_EQ(file.Record(3), std::string(40, 'y'));
}

// One buffer of 40-byte records; a copy shares it until one of them is appended to.
TEST(RecordFile, RecordsFollowOneAnotherAndCopiesShareThem) {
  RecordFile course{"one"};
  course.AppendRecords(std::string(40, 'a') + std::string(40, 'b'));
  course.Append(std::string(50, 'c'));
  EXPECT_EQ(course.bytes(), "one" + std::string(37, ' ') + std::string(40, 'a') + std::string(40, 'b') +
                                std::string(40, 'c'));
  const RecordFile machine = course;
  EXPECT_EQ(machine.bytes().data(), course.bytes().data());  // no second copy
  course.Append("later");
  EXPECT_EQ(machine.count(), 4);
  EXPECT_EQ(course.count(), 5);
  EXPECT_EQ(course.Record(5), "later" + std::string(35, ' '));
  EXPECT_EQ(machine.Record(4), course.Record(4));
}

TEST(RecordFile, NumbersOutsideTheFileAreRefused) {
  const RecordFile file({"a", "b"});
  const std::pair<int, const char*> cases[] = {
      {0, msg::kBadRecordNumber},  {-1, msg::kBadRecordNumber},
      {32768, msg::kBadRecordNumber}, {3, msg::kInputPastEnd},
      {32767, msg::kInputPastEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { file.Record(c.first); }), c.second) << c.first;
  }
  EXPECT_EQ(ErrorOf([] { RecordFile().Record(1); }), msg::kInputPastEnd);
}

}  // namespace
}  // namespace rt
