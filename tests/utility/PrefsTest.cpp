/*
 * Exercises Prefs, a typed key-value store in an SQLite file, with a temporary folder for each
 * test. Writes can be read back at once through the same store, and Save makes them durable for
 * the next one, which the tests prove by opening the path again. The rest covers file permissions,
 * a killed writer, a damaged file and a folder that does not exist.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Console.h"
#include "engine/io/Prefs.h"

using engine::Prefs;

TEST(Prefs, KindsRoundTripAndWritingReplacesTheKind) {
  TempDir dir;
  Prefs prefs(dir.File("prefs.sqlite3"));
  EXPECT_TRUE(prefs.SetInt("verCode", 100006500));
  EXPECT_TRUE(prefs.SetFloat("backVolume", 0.8f));
  EXPECT_TRUE(prefs.SetString("HeadImageUrl42", "http://x/y.png"));
  // Larger than a 32-bit int can hold, so integers must be stored with 64 bits.
  EXPECT_TRUE(prefs.SetInt("big", 3000000000LL));
  EXPECT_EQ(prefs.GetInt("verCode"), 100006500);
  EXPECT_EQ(prefs.GetFloat("backVolume"), 0.8f);
  EXPECT_EQ(prefs.GetString("HeadImageUrl42"), "http://x/y.png");
  EXPECT_EQ(prefs.GetInt("big"), 3000000000LL);
  // A read of another kind gives nothing.
  EXPECT_EQ(prefs.GetString("verCode"), std::nullopt);
  EXPECT_EQ(prefs.GetInt("backVolume"), std::nullopt);
  prefs.SetString("verCode", "text now");
  EXPECT_EQ(prefs.KindOf("verCode"), Prefs::Kind::Text);
  EXPECT_EQ(prefs.GetInt("verCode"), std::nullopt);
  EXPECT_TRUE(prefs.DeleteKey("verCode"));
  // The second delete finds nothing and says so by returning false.
  EXPECT_FALSE(prefs.DeleteKey("verCode"));
  EXPECT_FALSE(prefs.HasKey("verCode"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("big"));
}

TEST(Prefs, KeysAndValuesAreDataNeverSql) {
  TempDir dir;
  Prefs prefs(dir.File("p.db"));
  // Pasted into a statement, the quote would end the literal and the rest would run as SQL. It
  // serves as both key and value, and the later write shows the table is still there.
  const std::string evil = "x'); DROP TABLE prefs; --";
  EXPECT_TRUE(prefs.SetString(evil, evil));
  EXPECT_EQ(prefs.GetString(evil), evil);
  EXPECT_TRUE(prefs.SetString("nul", std::string("a\0b", 3)));
  EXPECT_EQ(prefs.GetString("nul"), std::string("a\0b", 3));
  EXPECT_TRUE(prefs.SetInt("after", 1));
  EXPECT_EQ(prefs.GetInt("after"), 1);
}

TEST(Prefs, FileIsUserOnlyAndSavedValuesReachTheNextStore) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  {
    // The inner scope closes this store before the file is examined and reopened.
    Prefs prefs(path);
    prefs.SetString("k", "v");
    EXPECT_TRUE(prefs.Save());
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits, leaving read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Prefs next(path);
  EXPECT_EQ(next.GetString("k"), "v");
}

// The writer is killed (no destructor, no exit handlers) right after Save: the saved value
// is there for the next process, the value written after Save is not.
TEST(Prefs, SavedValueSurvivesTheWriterBeingKilled) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  // The child reports through this pipe once Save has returned; without it the kill could come too
  // early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    auto* prefs = new Prefs(path);  // never freed: the process dies with it
    prefs->SetInt("verCode", 100006500);
    prefs->SetString("Passwd", "$p1$sealed");
    bool saved = prefs->Save();
    prefs->SetInt("unsaved", 1);
    char c = saved ? 'y' : 'n';
    // _exit skips exit handlers and the test framework's own shutdown, which belong to the parent.
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  // The parent has closed its write end, so if the child dies early this read returns 0 instead of
  // blocking.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Confirms that the child died from the signal and did not leave through _exit.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(c, 'y');

  Prefs next(path);
  EXPECT_EQ(next.GetInt("verCode"), 100006500);
  EXPECT_EQ(next.GetString("Passwd"), "$p1$sealed");
  EXPECT_FALSE(next.HasKey("unsaved"));
}

TEST(Prefs, CorruptFileIsMovedAsideAndReplacedByAnEmptyStore) {
  TempDir dir;
  std::string path = dir.File("prefs.sqlite3");
  { std::ofstream(path) << std::string(4096, 'G'); }
  // Must exist before the store, because the error is logged while opening.
  engine::Console::Capture capture;
  Prefs prefs(path);
  EXPECT_FALSE(prefs.HasKey("anything"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "is unreadable"));
  // The damaged file is kept under a new name rather than deleted.
  EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
  EXPECT_TRUE(prefs.SetInt("k", 5));
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Prefs(path).GetInt("k"), 5);
}

TEST(Prefs, MissingFolderKeepsValuesForTheRun) {
  TempDir dir;
  engine::Console::Capture capture;
  Prefs prefs(dir.File("no/such/folder/prefs.sqlite3"));
  EXPECT_TRUE(prefs.SetInt("k", 1));
  EXPECT_EQ(prefs.GetInt("k"), 1);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "for this run only"));
  // A missing folder must not be reported as a damaged file.
  EXPECT_FALSE(capture.Contains("is unreadable"));
}
