/*
 * Follows the client configuration from JSON text through encryption to the packaged file, and
 * back through start-up into ConfigManager and ClientInfo. The first tests check the cipher and
 * the JSON storage rules by themselves; the start-up tests write a file into the fixture's package
 * folder before StartUp reads it. A file that is absent and a file that cannot be used have
 * different outcomes, which are tested apart. Where the command-line tool is built in, its output
 * is fed to the same start-up.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "PlatformFixture.h"
#include "engine/core/Console.h"
#include "platform/client/AESHelper.h"
#include "platform/client/AndroidConfigLoader.h"

namespace {

using platformtest::PlatformFixture;

constexpr const char* kJson = R"({"GameServer":["127.0.0.1"],"debug":[true]})";

// A round trip alone would still pass if both directions changed together, so the expected file
// text is fixed as well. The JSON has 43 bytes, which fill three 16-byte AES blocks (48 bytes), or
// 64 base64 characters. A change here would make files already written unreadable.
TEST(ConfigCipher, FixedTextKeyAndVectorGiveFixedFileBytesThatReadBack) {
  struct Case {
    const char* key;
    const char* iv;
    const char* file;
  };
  // The second pair is shorter than the widths: padded on the right with spaces.
  const Case cases[] = {
      {"0123456789abcdef0123456789abcdef", "fedcba9876543210",
       "EevVa/wKdhu/JGum7hTR3AgcZ1dosrDFFfF3xQ3n0EVTBcSKBc3m2UDJiHsuU0Hr"},
      {"short key", "iv", "J2TSdTKdtMrvJLpxEbRSAgzPy56T8pFyIRUoaYURSTMbki2bhUcSEBW9SRMGzIHu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(AESHelper::AESEncrypt(kJson, c.key, c.iv), c.file);
    EXPECT_EQ(AESHelper::AESDecrypt(c.file, c.key, c.iv), kJson);
  }
  // A byte-order mark and line breaks around the text are no part of it.
  EXPECT_EQ(
      AESHelper::AESDecrypt(std::string("\xEF\xBB\xBF") + cases[0].file + "\n", cases[0].key, cases[0].iv),
      kJson);
  // The build's own pair reads what it writes.
  EXPECT_EQ(AESDefKeyVector::AESDecrypt(AESDefKeyVector::AESEncrypt(kJson)), kJson);
}

TEST(ConfigCipher, AnyFailureGivesAnEmptyText) {
  const std::string key = "0123456789abcdef0123456789abcdef", iv = "fedcba9876543210";
  const std::string good = AESHelper::AESEncrypt(kJson, key, iv);
  // Taking 8 characters from 64 leaves 56, which decode to 42 bytes and so to no whole number of
  // 16-byte blocks.
  EXPECT_EQ(AESHelper::AESDecrypt(good.substr(0, good.size() - 8), key, iv), "");  // truncated
  EXPECT_EQ(AESHelper::AESDecrypt(good, "another key", iv), "");                   // wrong key
  EXPECT_EQ(AESHelper::AESDecrypt("%%not base64%%", key, iv), "");
  EXPECT_EQ(AESHelper::AESDecrypt("", key, iv), "");
}

class ConfigStorage : public PlatformFixture {};

// A value is stored when it is an array with exactly one scalar in it. Keys ignore case, so "DUP"
// replaces "Dup" and the lookup of "dup" gives "second"; for a key repeated in the same spelling
// the later value wins too. Values turn into text: 1.50 becomes "1.5" and true becomes "True".
TEST_F(ConfigStorage, OnlyOneElementArraysAreStoredAsTheirText) {
  ASSERT_TRUE(AndroidConfigLoader::ReadData(
      R"({"One":["a"],"Two":["a","b"],"Empty":[],"Scalar":"x","Number":[2],"Real":[1.50],"Flag":[true],)"
      R"("Object":{"k":"v"},"Dup":["first"],"DUP":["second"],"Same":["x"],"Same":["y"]})"));
  struct Case {
    const char* key;
    const char* expected;  // nullptr: not stored
  };
  const Case cases[] = {
      {"One", "a"},      {"Two", nullptr}, {"Empty", nullptr}, {"Scalar", nullptr},
      {"Number", "2"},   {"Real", "1.5"},  {"Flag", "True"},   {"Object", nullptr},
      {"dup", "second"}, {"ONE", "a"},     {"same", "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(config().data().HasKey(c.key), c.expected != nullptr);
    // The default "-" is none of the expected texts, so a value that was not found cannot pass for
    // a stored one.
    if (c.expected) EXPECT_EQ(config().getString(c.key, "-"), c.expected);
  }
  // The typed getters start from the stored text, so "True" has to read back as a flag and "2" as
  // a number.
  EXPECT_TRUE(config().getBool("Flag", false));
  EXPECT_EQ(config().getInt("Number", 0), 2);
  // Neither an empty text nor JSON whose top level is an array counts as a configuration; ReadData
  // reports both by returning false.
  EXPECT_FALSE(AndroidConfigLoader::ReadData(""));
  EXPECT_FALSE(AndroidConfigLoader::ReadData("[1]"));
}

class ConfigStartUp : public PlatformFixture {};

TEST_F(ConfigStartUp, AGoodFileFillsTheConfigurationAndTheFiveClientValues) {
  // The file must be in place before StartUp, which reads it on the way to the SDK step.
  WriteConfigFile(AESDefKeyVector::AESEncrypt(
      R"({"GameServer":["10.1.2.3"],"GameServerPorts":["18081,18082"],"debug":[false],"isGameOrder":[true],)"
      R"("cp_id":["cp9"],"channel_id":[1001],"PayChannelName":["web"]})"));
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(config().getString("GameServer", ""), "10.1.2.3");
  // Written as "GameServerPorts" and asked for in small letters: the lookup ignores case after a
  // start-up as well.
  EXPECT_EQ(config().getString("gameserverports", ""), "18081,18082");
  EXPECT_FALSE(info().enableDebug());
  EXPECT_TRUE(info().isGameOrder());
  EXPECT_EQ(info().cpId(), "cp9");
  EXPECT_EQ(info().channelId(), 1001);
  EXPECT_EQ(info().tuziChannelName(), "web");
  EXPECT_EQ(activity->CountCalls("InitSdk"), 1);
  EXPECT_FALSE(sdkManager()->initFailed());
}

TEST_F(ConfigStartUp, AnUnreadableFileEndsTheStepWithDefaultsAndStartUpGoesOn) {
  const std::string good =
      AESDefKeyVector::AESEncrypt(R"({"GameServer":["10.1.2.3"],"debug":[true],"cp_id":["c"]})");
  struct Case {
    const char* name;
    std::string file;
  };
  // The cases break at different stages. The second is well-formed base64 under a foreign key, and
  // the last deciphers correctly but fails as JSON.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 10)},
      {"wrong key", AESHelper::AESEncrypt(R"({"GameServer":["10.1.2.3"],"debug":[true]})",
                                          "not this build's key", AESDefKeyVector::GetIV())},
      {"corrupt base64", "@@@" + good.substr(3)},
      {"not JSON", AESDefKeyVector::AESEncrypt("GameServer=10.1.2.3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new folder made by SetUp holds no file from the case before, and the new singletons hold
    // none of its values.
    TearDown();
    SetUp();
    WriteConfigFile(c.file);
    ASSERT_TRUE(StartUp());
    EXPECT_FALSE(config().data().HasKey("GameServer"));
    // The file was read, so the five values take their defaults: the debug output goes off.
    EXPECT_FALSE(info().enableDebug());
    // The truncated and corrupted texts came from JSON with cp_id "c"; an empty value shows that
    // nothing of it was taken over.
    EXPECT_EQ(info().cpId(), "");
    EXPECT_EQ(activity->CountCalls("InitSdk"), 1);
  }
}

// Without a file the five client values are not assigned at all, so the debug output keeps its
// initial state, on. A file that is present but unusable switches it off, as the test above
// expects.
TEST_F(ConfigStartUp, AMissingFileLeavesTheConfigurationEmptyAndTheDebugOutputOn) {
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(config().data().Count(), 0u);
  EXPECT_TRUE(info().enableDebug());
}

TEST_F(ConfigStartUp, AValueThatDoesNotReadAsItsKindTakesItsDefaultWithAWarning) {
  engine::Console::Capture capture;
  // "x" is no number and "maybe" is no flag, while debug is valid: one bad value must not spoil
  // the good one beside it.
  WriteConfigFile(
      AESDefKeyVector::AESEncrypt(R"({"debug":[true],"channel_id":["x"],"isGameOrder":["maybe"]})"));
  ASSERT_TRUE(StartUp());
  EXPECT_TRUE(info().enableDebug());
  EXPECT_EQ(info().channelId(), 0);
  EXPECT_FALSE(info().isGameOrder());
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "channel_id"));
  EXPECT_TRUE(capture.Contains(engine::LogKind::Warning, "isGameOrder"));

  // A debug switch that does not read as a flag is off.
  TearDown();
  SetUp();
  // The text "1" is not accepted as a flag here. The valid cp_id shows that the file itself was
  // read.
  WriteConfigFile(AESDefKeyVector::AESEncrypt(R"({"debug":["1"],"cp_id":["c1"]})"));
  ASSERT_TRUE(StartUp());
  EXPECT_FALSE(info().enableDebug());
  EXPECT_EQ(info().cpId(), "c1");
}

#ifdef FISH_CLIENTCONFIG_PATH
// Runs the command with `input` on its standard input; its exit status.
int RunClientConfig(const std::string& output, const std::string& input, std::string* errors) {
  // The helper files take their names from the output path, so they land in the fixture's
  // temporary folder and go away with it in TearDown.
  std::string inFile = output + ".in", errFile = output + ".err";
  // The unnamed stream closes at the end of this statement, so the input is complete on disk
  // before the shell opens it.
  std::ofstream(inFile, std::ios::binary) << input;
  std::string cmd = std::string("'") + FISH_CLIENTCONFIG_PATH + "' '" + output + "' < '" + inFile + "' 2> '" +
                    errFile + "'";
  int status = std::system(cmd.c_str());
  std::ifstream err(errFile);
  errors->assign(std::istreambuf_iterator<char>(err), {});
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
  // 512. If the shell did not exit normally the result is -1, which matches none of the expected
  // codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ClientConfigCommand : public PlatformFixture {};

TEST_F(ClientConfigCommand, WritesAFileTheClientReadsBack) {
  std::string errors;
  // The command writes straight to the place where StartUp looks for the packaged file, so the
  // test covers the agreement of both sides on key and format.
  ASSERT_EQ(
      RunClientConfig(ConfigFilePath().string(),
                      R"({"GameServer":["127.0.0.1"],"GameServerPorts":["41234"],"debug":[true]})", &errors),
      0)
      << errors;
  ASSERT_TRUE(StartUp());
  EXPECT_EQ(config().getString("GameServerPorts", ""), "41234");
  EXPECT_TRUE(info().enableDebug());
}

TEST_F(ClientConfigCommand, RefusesInputThatIsNotAJsonObject) {
  // The first two inputs are valid JSON of the wrong kind, the third does not parse; all three
  // must end with status 2.
  for (const char* input : {"[1,2]", "\"text\"", "{broken"}) {
    SCOPED_TRACE(input);
    std::string errors;
    EXPECT_EQ(RunClientConfig(ConfigFilePath().string(), input, &errors), 2);
    EXPECT_NE(errors.find("nothing written"), std::string::npos) << errors;
    // The output must not even be created, since a start-up treats an empty file differently from
    // a missing one.
    EXPECT_FALSE(std::filesystem::exists(ConfigFilePath()));
  }
}
#endif

}  // namespace
