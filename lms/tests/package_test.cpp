// The content package: a zip whose manifest, in each standard's own declarations,
// lists every file the zip holds and nothing else.
#include <gtest/gtest.h>
#include <zip.h>

#include <pugixml.hpp>
#include <set>

#include "lms/zip_package.h"
#include "testing/support/run_course.h"

namespace {

using course::testing::TempFolder;
using course::testing::WriteFile;

// The zip's entries and their bytes.
std::map<std::string, std::string> ReadZip(const std::filesystem::path& path) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* z = zip_open(path.string().c_str(), ZIP_RDONLY, &error);
  if (!z) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, bytes.data(), st.size);
    zip_fclose(f);
    entries[st.name] = bytes;
  }
  zip_close(z);
  return entries;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(site_ / "course/disk");
    WriteFile(site_ / "index.html", "<html></html>");
    WriteFile(site_ / "player.wasm", std::string("\0asm", 4));
    WriteFile(site_ / "course/course.toml", "[course]\n");
    WriteFile(site_ / "course/disk/LOGO.SCR", std::string(788, '\x55'));
  }
  TempFolder folder_{"package_test"};
  std::filesystem::path site_ = folder_ / "site";
};

TEST_F(PackageTest, TheManifestListsEveryFileOfTheZipAndNothingElse) {
  const struct {
    lms::Standard standard;
    const char* namespace_uri;
    const char* version;
    const char* scorm_type;
  } cases[] = {
      {lms::Standard::Scorm2004, "http://www.imsglobal.org/xsd/imscp_v1p1", "2004 4th Edition", "adlcp:scormType"},
      {lms::Standard::Scorm12, "http://www.imsproject.org/xsd/imscp_rootv1p1p2", "1.2", "adlcp:scormtype"},
  };
  for (const auto& c : cases) {
    const auto zip = folder_ / "course.zip";
    ASSERT_EQ(lms::WritePackage(site_, c.standard, "Objections & <answers>", "index.html", zip), "");
    auto entries = ReadZip(zip);
    ASSERT_EQ(entries.count("imsmanifest.xml"), 1u);
    EXPECT_EQ(entries["course/disk/LOGO.SCR"], std::string(788, '\x55'));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(entries["imsmanifest.xml"].c_str())) << "not well-formed";
    const pugi::xml_node manifest = doc.child("manifest");
    EXPECT_STREQ(manifest.attribute("xmlns").value(), c.namespace_uri);
    EXPECT_STREQ(manifest.attribute("identifier").value(), "course-objections-answers");
    EXPECT_STREQ(manifest.child("metadata").child_value("schemaversion"), c.version);
    const pugi::xml_node organization = manifest.child("organizations").child("organization");
    EXPECT_STREQ(organization.child_value("title"), "Objections & <answers>");
    EXPECT_STREQ(organization.child("item").attribute("identifierref").value(), "sco");
    const pugi::xml_node resource = manifest.child("resources").child("resource");
    EXPECT_STREQ(resource.attribute("identifier").value(), "sco");
    EXPECT_STREQ(resource.attribute(c.scorm_type).value(), "sco");
    EXPECT_STREQ(resource.attribute("href").value(), "index.html");

    std::set<std::string> listed;
    for (const pugi::xml_node file : resource.children("file")) listed.insert(file.attribute("href").value());
    std::set<std::string> zipped;
    for (const auto& [name, bytes] : entries)
      if (name != "imsmanifest.xml") zipped.insert(name);
    EXPECT_EQ(listed, zipped);
    EXPECT_EQ(listed.size(), 4u);
  }
}

TEST_F(PackageTest, RefusesAFolderWithoutItsLaunchPageAndLeavesNoZip) {
  std::filesystem::remove(site_ / "index.html");
  const auto zip = folder_ / "course.zip";
  EXPECT_EQ(lms::WritePackage(site_, lms::Standard::Scorm2004, "T", "index.html", zip),
            "index.html: the launch page is missing");
  EXPECT_FALSE(std::filesystem::exists(zip));
  EXPECT_NE(lms::WritePackage(folder_ / "none", lms::Standard::Scorm2004, "T", "index.html", zip), "");
}

TEST(PackageIdentifier, AnyTitleGivesAnXmlIdentifier) {
  EXPECT_EQ(lms::IdentifierFor("Handling objections"), "course-handling-objections");
  EXPECT_EQ(lms::IdentifierFor("  Ünïcode -- 2!  "), "course-n-code-2");
  EXPECT_EQ(lms::IdentifierFor(""), "course");
}

}  // namespace
