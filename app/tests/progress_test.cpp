// The learner's progress end to end: kept by `course run --progress FILE` at every
// hand-off, offered back after the names, refused whole when it cannot be used.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "course_driver/course_script.h"
#include "framework/progress.h"
#include "hosts/headless/snapshot.h"
#include "testing/harness.h"
#include "testing/support/run_course.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using course::testing::ReadFile;
using course::testing::RunCommand;
using course::testing::TempFolder;
using course::testing::WriteFile;

const std::string kDemo = std::string(COURSE_SOURCE_DIR) + "/courses/demo";
// The walkthrough's learner, whose names come first on the sign-on.
const std::string kNames = "Pat{Enter}Morgan{Enter}";
const std::string kDetails = "fAcme Tools{Enter}pSafety boots{Enter}";

const course::Course& Demo() {
  static const course::Course demo = course::LoadCourse(kDemo, [](const std::string&) { return true; });
  return demo;
}

course::ProgressReading ReadProgress(const fs::path& file) {
  return course::RestoreProgress(ReadFile(file), Demo().identity);
}

course::testing::Ran Course(const TempFolder& t, const std::string& keys, std::vector<std::string> more) {
  WriteFile(t / "keys", keys);
  std::vector<std::string> args = {"run", kDemo, "--ui", "headless", "--keys", (t / "keys").string(),
                                   "--printer", (t / "printer.prn").string()};
  args.insert(args.end(), more.begin(), more.end());
  return RunCommand(COURSE_BINARY, args);
}

// A key script as its pieces: each key ({Enter}, a character) or directive ({snap X},
// {wait MS}) as written; comments and line breaks dropped, {ahead} kept with its key.
struct Piece {
  std::string text;
  bool key = true;
};

std::vector<Piece> Pieces(const std::string& script) {
  std::vector<Piece> pieces;
  std::istringstream lines(script);
  std::string ahead;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind('#', 0) == 0) continue;
    for (size_t i = 0; i < line.size();) {
      size_t length = 1;
      if (line.compare(i, 2, "{{") == 0) length = 2;
      else if (line[i] == '{') length = line.find('}', i) - i + 1;
      const std::string text = line.substr(i, length);
      i += length;
      if (text == "{ahead}") {
        ahead = text;
        continue;
      }
      const bool key = text.rfind("{snap ", 0) != 0 && text.rfind("{wait ", 0) != 0;
      pieces.push_back({ahead + text, key});
      ahead.clear();
    }
  }
  return pieces;
}

std::string Join(const std::vector<Piece>& pieces) {
  std::string script;
  for (const Piece& p : pieces) script += p.text;
  return script;
}

struct Snapshot {
  std::string name, txt, pix, json;
  bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> ReadDump(const fs::path& folder) {
  std::vector<fs::path> texts;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  std::sort(texts.begin(), texts.end());
  std::vector<Snapshot> dump;
  for (fs::path path : texts) {
    Snapshot s;
    s.name = path.stem().string().substr(4);
    s.txt = ReadFile(path);
    s.json = ReadFile(path.replace_extension(".json"));
    s.pix = fs::exists(path.replace_extension(".pix")) ? ReadFile(path) : "";
    dump.push_back(std::move(s));
  }
  return dump;
}

// The snapshot of the hand-off into every page, in page order.
std::vector<size_t> HandOffs(const std::vector<Snapshot>& dump) {
  std::vector<size_t> at;
  for (size_t i = 0; i < dump.size(); ++i)
    if (dump[i].name == "course_driver") at.push_back(i);
  return at;
}

// The uninterrupted walk, with a {snap kN} just before key N: where the hand-offs
// fall among the keys.
struct Walk {
  std::vector<Piece> pieces;
  std::vector<size_t> key_at;        // the piece of key N
  std::vector<Snapshot> dump;        // markers included
  std::vector<size_t> handoffs;      // in dump
};

Walk MarkedWalk(const TempFolder& t) {
  Walk walk;
  walk.pieces = Pieces(ReadFile(kDemo + "/walkthrough.keys"));
  std::vector<Piece> marked;
  for (size_t i = 0; i < walk.pieces.size(); ++i) {
    if (walk.pieces[i].key) {
      marked.push_back({"{snap k" + std::to_string(walk.key_at.size()) + "}", false});
      walk.key_at.push_back(i);
    }
    marked.push_back(walk.pieces[i]);
  }
  const auto ran = Course(t, Join(marked), {"--dump", (t / "walk").string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  walk.dump = ReadDump(t / "walk");
  walk.handoffs = HandOffs(walk.dump);
  return walk;
}

bool IsMarker(const Snapshot& s) { return s.name.size() > 1 && s.name[0] == 'k' && isdigit(s.name[1]); }

// The number of keys that had been given before the marker last written before `at`.
size_t KeysBefore(const Walk& walk, size_t at) {
  size_t keys = 0;
  for (size_t i = 0; i < at; ++i)
    if (IsMarker(walk.dump[i])) keys = std::stoul(walk.dump[i].name.substr(1));
  return keys;
}

// Where a {snap NAME} of the walk was written.
size_t SnapAt(const Walk& walk, const std::string& piece) {
  const std::string name = piece.substr(6, piece.size() - 7);
  for (size_t i = 0; i < walk.dump.size(); ++i)
    if (walk.dump[i].name == name) return i;
  return walk.dump.size();
}

TEST(Progress, AWalkInterruptedAtEveryHandOffGoesOnAfterYExactlyAsTheWalkWithoutABreak) {
  TempFolder t("progress_table");
  const Walk walk = MarkedWalk(t);
  const size_t pages = Demo().pages.size();
  ASSERT_EQ(walk.handoffs.size(), pages);
  ASSERT_EQ(Join(walk.pieces).rfind(kNames + "f", 0), 0u);
  const fs::path file = t / "progress";
  for (size_t page = 1; page <= pages; ++page) {
    SCOPED_TRACE("interrupted at the hand-off into page " + std::to_string(page));
    // The key script ends with the keys given before the hand-off: a key given just
    // before it may fall on either side of the marker before it.
    size_t keys = KeysBefore(walk, walk.handoffs[page - 1]);
    course::ProgressReading saved;
    for (size_t tries = 0; tries < 2; ++tries, ++keys) {
      std::vector<Piece> given(walk.pieces.begin(), walk.pieces.begin() + static_cast<long>(walk.key_at[keys - 1] + 1));
      fs::remove(file);
      const auto ran = Course(t, Join(given), {"--progress", file.string()});
      ASSERT_EQ(ran.status, 0) << ran.err;
      if (!fs::exists(file)) continue;  // it ended before the first page
      saved = ReadProgress(file);
      ASSERT_TRUE(saved.ok()) << course::FaultMessage(saved.fault);
      if (saved.progress.page >= static_cast<int>(page)) break;
    }
    ASSERT_TRUE(saved.ok());
    // A page whose program reads no key cannot be where a key script ends: its
    // progress is replaced by the next page's at once.
    const size_t resumed = static_cast<size_t>(saved.progress.page);
    ASSERT_GE(resumed, page);
    const size_t from = walk.handoffs[resumed - 1];
    // The rest of the keys; a {snap} among the last keys given goes with them when
    // the walk wrote it before the hand-off.
    std::vector<Piece> rest;
    for (size_t i = walk.key_at[keys - 1] + 1; i < walk.pieces.size(); ++i)
      if (walk.pieces[i].key || i > walk.key_at[keys] || SnapAt(walk, walk.pieces[i].text) > from)
        rest.push_back(walk.pieces[i]);
    const auto ran = Course(t, kNames + "Y" + Join(rest), {"--progress", file.string(), "--dump",
                                                            (t / ("resumed" + std::to_string(page))).string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::vector<Snapshot> after = ReadDump(t / ("resumed" + std::to_string(page)));
    std::vector<Snapshot> expected;
    for (size_t i = from; i < walk.dump.size(); ++i)
      if (!IsMarker(walk.dump[i])) expected.push_back(walk.dump[i]);
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], expected[i]) << "snapshot " << i << " " << expected[i].name;
  }
}

}  // namespace
