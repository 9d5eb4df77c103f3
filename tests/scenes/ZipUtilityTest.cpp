/*
 * Packs a small tree of files and folders with ZipUtility, unpacks it again and compares the two
 * trees path by path and byte by byte. The fixture writes the same input before each test, and
 * Inputs, Expected and Tree turn it into the arguments, the wanted result and the actual result.
 * The archive is also read directly through libzip, so that compression, time stamps and
 * encryption are checked without relying on the unpacking code. The tests further cover passwords,
 * refused entries, a missing input, and how often the callbacks report.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zip.h>

#include "resources/AssetBundleUpdateManager.h"

namespace {

namespace fs = std::filesystem;

// An ofstream creates no folders, so the parents come first. The stream is a temporary that closes
// at the end of its statement, so the text is written out by the time the function returns.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Every file below a folder, by its path relative to it, with its content.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).generic_string();
    if (e.is_directory()) {
      // The trailing slash and empty content let an empty folder take part in the comparison and
      // keep it distinct from an empty file of the same name.
      out[rel + "/"] = "";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out[rel] = ss.str();
    }
  }
  return out;
}

// Checks how each file entry was stored: deflated, stamped no earlier than `since`, and
// encrypted with `encryption`.
void ExpectStored(const std::string& archivePath, std::time_t since, zip_uint16_t encryption) {
  int error = 0;
  zip_t* z = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  const zip_int64_t n = zip_get_num_entries(z, 0);
  // Without this an archive with no entries would pass, as the loop below would check nothing.
  EXPECT_GT(n, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
    // An entry written at second 101 may be stored as 100; 100 + 2 is still not below a start of
    // 101.
    EXPECT_GE(st.mtime + 2, since) << st.name;  // dos times have a 2-second grain
    // Folder entries hold no data to compress or encrypt, so only their time is checked.
    if (std::string(st.name).back() == '/') continue;
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    EXPECT_EQ(st.encryption_method, encryption) << st.name;
  }
  zip_discard(z);
}

// Keeps the calls in order for the tests to compare. A refused entry is still recorded in pre, as
// the name is stored before the answer is given. The finished list holds one element per call, so
// comparing it with a one-element list catches a missing or repeated report as well as a wrong
// result.
class RecordingCallback : public ZipUtility::ZipCallback {
 public:
  bool OnPreZip(const std::string& entry) override {
    pre.push_back(entry);
    return refuse.count(entry) == 0;
  }
  void OnPostZip(const std::string& entry) override { post.push_back(entry); }
  void OnFinished(bool ok) override { finished.push_back(ok); }
  std::set<std::string> refuse;
  std::vector<std::string> pre, post;
  std::vector<bool> finished;
};

class ZipUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: runs of this program in other checkouts share the
    // temporary folder, and one run's clean-up must not delete another's archive mid-test.
    root_ = fs::temp_directory_path() /
            ("zip_utility_" + std::to_string(::getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    WriteFile(root_ / "src/assets/a.txt", "alpha");
    // The length is given because the text starts with a zero byte: three control bytes and four
    // letters make 7. Without it the string would end at that first byte and be empty.
    WriteFile(root_ / "src/assets/sub/b.bin", std::string("\0\1\2beta", 7));
    WriteFile(root_ / "src/assets/sub/deeper/c.txt", std::string(5000, 'c'));
    // No file lies below this folder, so it survives the round trip only if folders are archived
    // in their own right.
    fs::create_directories(root_ / "src/assets/empty");
    WriteFile(root_ / "src/single.txt", "single");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<std::string> Inputs() const {
    return {(root_ / "src/assets").string(), (root_ / "src/single.txt").string()};
  }
  // Inside the archive a folder input keeps its own last name as the top folder, so "sub/b.bin"
  // becomes "assets/sub/b.bin", while a file input lands at the top. Tree does not list the root
  // it walks, hence the separate "assets/" entry.
  std::map<std::string, std::string> Expected() const {
    std::map<std::string, std::string> want;
    for (auto& [k, v] : Tree(root_ / "src/assets")) want["assets/" + k] = v;
    want["assets/"] = "";
    want["single.txt"] = "single";
    return want;
  }
  fs::path root_;
};

TEST_F(ZipUtilityTest, FoldersAndFilesRoundTripThroughUnzip) {
  RecordingCallback cb;
  const std::string archive = (root_ / "out.zip").string();
  // Taken before packing, so that no entry's stamp may be earlier than this.
  const std::time_t start = std::time(nullptr);
  ASSERT_TRUE(ZipUtility::Zip(Inputs(), archive, "", &cb));
  EXPECT_EQ(cb.finished, std::vector<bool>{true});
  ExpectStored(archive, start, ZIP_EM_NONE);
  // Every entry is announced before and after, with its path inside the archive.
  EXPECT_EQ(std::set<std::string>(cb.pre.begin(), cb.pre.end()),
            std::set<std::string>(cb.post.begin(), cb.post.end()));
  EXPECT_TRUE(std::set<std::string>(cb.pre.begin(), cb.pre.end()).count("assets/sub/deeper/c.txt"));

  // The target is a folder of its own beside the archive and the sources, so Tree finds only what
  // was unpacked.
  ASSERT_TRUE(ZipUtility::UnzipFile(archive, (root_ / "out").string(), "", nullptr));
  EXPECT_EQ(Tree(root_ / "out"), Expected());
}

TEST_F(ZipUtilityTest, PasswordIsNeededToUnpack) {
  const std::string archive = (root_ / "secret.zip").string();
  const std::time_t start = std::time(nullptr);
  ASSERT_TRUE(ZipUtility::Zip(Inputs(), archive, "s3cret", nullptr));
  ExpectStored(archive, start, ZIP_EM_AES_256);

  // Starts as true so that the false expected below can only come from OnFinish. The call with the
  // wrong password gets no events, so the value stays false until the successful unpack sets it to
  // true.
  bool finished = true;
  ZipUtility::UnZipEvents events;
  events.OnFinish = [&](bool ok) { finished = ok; };
  EXPECT_FALSE(ZipUtility::UnzipFile(archive, (root_ / "nopass").string(), "", &events));
  EXPECT_FALSE(finished);
  EXPECT_FALSE(ZipUtility::UnzipFile(archive, (root_ / "wrong").string(), "other", nullptr));

  ASSERT_TRUE(ZipUtility::UnzipFile(archive, (root_ / "out").string(), "s3cret", &events));
  EXPECT_TRUE(finished);
  EXPECT_EQ(Tree(root_ / "out"), Expected());
}

TEST_F(ZipUtilityTest, RefusedEntriesAreLeftOut) {
  RecordingCallback cb;
  // Names must match exactly what the callback is given, so the folder is written with its
  // trailing slash.
  cb.refuse = {"assets/a.txt", "assets/sub/deeper/"};
  const std::string archive = (root_ / "out.zip").string();
  ASSERT_TRUE(ZipUtility::Zip(Inputs(), archive, "", &cb));
  // A refusal is not a failure: packing still reports success, once.
  EXPECT_EQ(cb.finished, std::vector<bool>{true});
  for (const auto& refused : cb.refuse)
    EXPECT_EQ(std::count(cb.post.begin(), cb.post.end(), refused), 0) << refused;

  ASSERT_TRUE(ZipUtility::UnzipFile(archive, (root_ / "out").string(), "", nullptr));
  auto want = Expected();
  want.erase("assets/a.txt");
  want.erase("assets/sub/deeper/");
  // This file was never refused by name; it is missing because refusing a folder drops what lies
  // below it.
  want.erase("assets/sub/deeper/c.txt");
  EXPECT_EQ(Tree(root_ / "out"), want);
}

TEST_F(ZipUtilityTest, MissingPathFailsAndLeavesNoArchive) {
  RecordingCallback cb;
  const std::string archive = (root_ / "out.zip").string();
  std::vector<std::string> inputs = Inputs();
  // The missing path comes last, after inputs that can be packed, so the test also covers a
  // failure that follows valid inputs.
  inputs.push_back((root_ / "src/missing.txt").string());
  EXPECT_FALSE(ZipUtility::Zip(inputs, archive, "", &cb));
  EXPECT_EQ(cb.finished, std::vector<bool>{false});
  EXPECT_FALSE(fs::exists(archive));
}

}  // namespace

namespace {

TEST_F(ZipUtilityTest, StreamFormUnpacksWhatItReadsAndReportsOnce) {
  const std::string archive = (root_ / "out.zip").string();
  ASSERT_TRUE(ZipUtility::Zip(Inputs(), archive, "", nullptr));
  std::vector<bool> finished;
  int started = 0;
  ZipUtility::UnZipEvents events;
  events.OnStart = [&] { ++started; };
  events.OnFinish = [&](bool ok) { finished.push_back(ok); };

  std::ifstream in(archive, std::ios::binary);
  ASSERT_TRUE(ZipUtility::UnzipFile(in, (root_ / "out").string(), "", &events));
  EXPECT_EQ(Tree(root_ / "out"), Expected());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, std::vector<bool>{true});

  // A stream that holds no archive, or an empty folder name: one finish, with false.
  finished.clear();
  std::istringstream notAZip("not a zip archive");
  EXPECT_FALSE(ZipUtility::UnzipFile(notAZip, (root_ / "bad").string(), "", &events));
  // A fresh stream at the start of a valid archive, so the empty folder name is the only reason
  // left to fail.
  std::ifstream again(archive, std::ios::binary);
  EXPECT_FALSE(ZipUtility::UnzipFile(again, "", "", &events));
  EXPECT_EQ(finished, (std::vector<bool>{false, false}));
  // The counter was not reset with the list, so a value still at 1 shows that neither failing call
  // reported a start.
  EXPECT_EQ(started, 1);
}

}  // namespace
