// `cmake --install` gives a course command that works from its prefix alone: the
// modules it opens from PREFIX/lib/course, the player from PREFIX/share/course/player,
// the demo course from PREFIX/share/course/demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/support/run_course.h"

namespace {

namespace fs = std::filesystem;
using namespace course::testing;  // temp folders, files, running the command

TEST(InstallTest, TheInstalledCommandRunsFromItsPrefixAlone) {
  const TempFolder prefix("course-install-test");
  const auto installed = RunCommand(CMAKE_COMMAND, {"--install", COURSE_BUILD_DIR, "--prefix", prefix.path().string()});
  ASSERT_EQ(installed.status, 0) << installed.err;
  const std::string course = (prefix / "bin/course").string();
  const fs::path demo = prefix / "share/course/demo";
  ASSERT_TRUE(fs::is_regular_file(demo / "course.toml"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/course/authoring.md"));
  // Nothing of the modules is beside the installed binary: the PDF sink comes from
  // lib/course.
  ASSERT_FALSE(fs::exists(prefix / "bin/course-pdf.so"));
  const auto ran = RunCommand(course,
                              {"run", demo.string(), "--ui", "headless", "--keys", (demo / "walkthrough.keys").string(),
                               "--dump", (prefix / "dump").string(), "--printer-pdf", (prefix / "summary.pdf").string()},
                              "", prefix.path());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ReadFile(prefix / "summary.pdf").substr(0, 5), "%PDF-");

  const fs::path player = prefix / "share/course/player";
  if (!fs::exists(player / "course_player.wasm")) GTEST_SKIP() << "no player built (scripts/build web)";
  // The installed player is the one taken, not the web build of the checkout.
  WriteFile(player / "index.html", ReadFile(player / "index.html") + "<!-- installed -->\n");
  const auto web = RunCommand(course, {"web", demo.string(), (prefix / "site").string()});
  EXPECT_EQ(web.status, 0) << web.err;
  EXPECT_NE(ReadFile(prefix / "site/index.html").find("<!-- installed -->"), std::string::npos);
  // The LMS package through the installed course-lms.so.
  const auto package = RunCommand(course, {"package", demo.string(), (prefix / "demo.zip").string()});
  EXPECT_EQ(package.status, 0) << package.err;
  EXPECT_GT(fs::file_size(prefix / "demo.zip"), 0u);
}

}  // namespace
