/*
 * Runs the bundle update against a local HTTP server and checks which files are requested, which
 * events are sent and what the cache holds afterwards. A test seeds the cache with an old version,
 * routes a newer one on the server, creates an EventLog, then starts a check and steps the host
 * until the log shows an end. The manifest, the config and the bundles are made from the same
 * BundleSpec lists, so hashes and sizes agree unless a test routes other bytes on purpose. Cached
 * bundles, manifest and config form one version: a failed run must leave the old one whole.
 */
#include <gtest/gtest.h>

#include "ScenesFixture.h"
#include "engine/core/Console.h"
#include "framework/Utility/Utility.h"
#include "net/http/HttpFile.h"
#include "resources/AssetBundleUpdateManager.h"
#include "support/HttpResponder.h"

namespace {

namespace fs = std::filesystem;
using fishtest::HttpResponder;
using fishtest::HttpRoute;
using scenestest::BundleSpec;
using scenestest::EventLog;
using scenestest::MakeManifestBundle;
using scenestest::MakeZip;
using scenestest::ReadFile;
using scenestest::WriteFile;

// Writes one row per bundle with hash and size but no name. Two special rows reuse the same
// fields: "verCode" carries the version in fileSize, and "zipFile" the package size. A zipSize of
// 0 leaves that row out, so the server names no package size. Two bundles and a zipSize of 10 thus
// give four rows.
std::string Config(std::uint32_t version, const std::vector<BundleSpec>& bundles, std::int64_t zipSize = 0) {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& b : bundles)
    rows.push_back({{"hashCode", engine::Hash128::Of(b.bytes).ToString()}, {"fileSize", b.bytes.size()}});
  rows.push_back({{"hashCode", "verCode"}, {"fileSize", version}});
  if (zipSize) rows.push_back({{"hashCode", "zipFile"}, {"fileSize", zipSize}});
  return rows.dump();
}

// An empty component, needed because a routine has to be started on some component of a scene
// object.
class RoutineHost : public engine::Component {};

class ResourceUpdateTest : public scenestest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The old and new fish/a share a name but differ in content, and so in hash, which is what
    // marks a bundle as changed. The b_ bundle stays the same between versions, and c_ is new.
    oldA_ = {"fish/a", MakeZip({{"a.json", "old a"}}), {}};
    b_ = {"fish/b", MakeZip({{"b.json", "b"}}), {}};
    newA_ = {"fish/a", MakeZip({{"a.json", "new a"}}), {}};
    c_ = {"fish/c", MakeZip({{"c.json", "c"}}), {}};
  }
  // Leaves the cache as a finished update would: bundles, the manifest over them, and the config
  // that records the version.
  void SeedCache(std::uint32_t version, const std::vector<BundleSpec>& bundles) {
    for (const auto& b : bundles) WriteFile(cache() + "/" + b.name, b.bytes);
    WriteFile(cache() + "/Android", MakeManifestBundle(bundles));
    WriteFile(cache() + "/config", Config(version, bundles));
  }
  // The server's files: manifest and config over `manifest`, and every bundle of `served`.
  void Serve(std::uint32_t version, const std::vector<BundleSpec>& manifest,
             const std::vector<BundleSpec>& served, std::int64_t zipSize = 0) {
    // The manifest and the served list are separate so that a test can announce a bundle the
    // server does not deliver; a path without a route answers 404.
    server_.Route("/ab/Android", HttpRoute::Body(MakeManifestBundle(manifest)));
    server_.Route("/ab/config", HttpRoute::Body(Config(version, manifest, zipSize)));
    for (const auto& b : served) server_.Route("/ab/" + b.name, HttpRoute::Body(b.bytes));
  }
  ZvLib::AssetBundleUpdateManager* update() {
    auto* m = static_cast<ZvLib::AssetBundleUpdateManager*>(ZvLib::AssetBundleUpdateManager::Instance());
    // Set on each call, so that checks started through this helper go to this test's server.
    m->SetServerRootUrl(server_.Url("/ab"));
    return m;
  }
  // Returns whether the run ended, well or badly; callers look in the log for which. The log has
  // to exist before the call to catch the first events.
  bool Run(EventLog& log) {
    update()->StartCheckUpdateAB();
    return StepUntil([&] { return log.Ended(); });
  }
  std::string CachedManifest() { return ReadFile(cache() + "/Android"); }

  HttpResponder server_;
  BundleSpec oldA_, b_, newA_, c_;
};

TEST_F(ResourceUpdateTest, ChangedBundlesAreDownloadedAndASecondRunDownloadsNothing) {
  SeedCache(100006600, {oldA_, b_});
  Serve(100006700, {newA_, b_, c_}, {newA_, b_, c_});
  EventLog log;
  ASSERT_TRUE(Run(log));
  ASSERT_TRUE(log.Has(Event_START::Finish));
  EXPECT_FALSE(log.Has(Event_START::Failed));
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 1);
  EXPECT_EQ(server_.RequestCount("/ab/fish/c"), 1);
  // The hash of fish/b is the same in both versions, so it is not requested.
  EXPECT_EQ(server_.RequestCount("/ab/fish/b"), 0);
  EXPECT_EQ(ReadFile(cache() + "/fish/a"), newA_.bytes);
  EXPECT_EQ(ReadFile(cache() + "/fish/c"), c_.bytes);
  EXPECT_EQ(CachedManifest(), MakeManifestBundle({newA_, b_, c_}));
  EXPECT_FALSE(fs::exists(ZvLib::AbUpdateFilesParse::StagingFolder()));

  // The progress: the readable size, the integer 0, then fractions up to 1.
  ASSERT_FALSE(log.events.empty());
  EXPECT_EQ(log.events.front().first, Event_START::DownStart);
  EXPECT_NE(std::any_cast<std::string>(&log.events.front().second), nullptr);
  std::vector<std::any> progress;
  for (const auto& [e, p] : log.events)
    if (e == Event_START::Downloading) progress.push_back(p);
  // One report of 0 at the start, then one for each of the two downloaded bundles.
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(std::any_cast<int>(progress[0]), 0);
  EXPECT_FLOAT_EQ(std::any_cast<float>(progress[2]), 1.0f);

  EventLog second;
  ASSERT_TRUE(Run(second));
  // The first run recorded version 100006700, which now equals the server's, so this run stops
  // without fetching a bundle.
  EXPECT_TRUE(second.Has(Event_START::Nothing));
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 1);
  EXPECT_EQ(server_.RequestCount("/ab/fish/c"), 1);
}

TEST_F(ResourceUpdateTest, BundleNotMatchingItsHashIsRefusedAndTheOldVersionStays) {
  engine::Console::Capture capture;
  SeedCache(100006600, {oldA_, b_});
  const std::string before = CachedManifest();
  Serve(100006700, {newA_, b_, c_}, {c_});
  // The config still holds the hash of newA_, so these bytes arrive in full but fail the
  // comparison.
  server_.Route("/ab/fish/a", HttpRoute::Body(MakeZip({{"a.json", "tampered"}})));
  EventLog log;
  ASSERT_TRUE(Run(log));
  EXPECT_TRUE(log.Has(Event_START::Failed));
  EXPECT_FALSE(log.Has(Event_START::Finish));
  EXPECT_EQ(ReadFile(cache() + "/fish/a"), oldA_.bytes);
  EXPECT_FALSE(fs::exists(cache() + "/fish/c"));  // arrived, but the update as a whole failed
  EXPECT_EQ(CachedManifest(), before);
  // The config stays old as well; if it moved ahead alone, the next check would find equal
  // versions and never fetch the bundles.
  EXPECT_EQ(ReadFile(cache() + "/config"), Config(100006600, {oldA_, b_}));
}

TEST_F(ResourceUpdateTest, ManifestNamingAPathOutsideTheCacheIsRefused) {
  engine::Console::Capture capture;
  SeedCache(100006600, {oldA_});
  const std::string before = CachedManifest();
  // Joined to the server's root, this name leads to /x, and joined to the cache folder to
  // persistent()/x. Hence the route and the checks on both places.
  BundleSpec evil{"../x", MakeZip({{"x.json", "x"}}), {}};
  Serve(100006700, {oldA_, evil}, {evil});
  server_.Route("/x", HttpRoute::Body(evil.bytes));
  EventLog log;
  ASSERT_TRUE(Run(log));
  EXPECT_TRUE(log.Has(Event_START::Failed));
  EXPECT_EQ(server_.RequestCount("/x"), 0);
  // The run stops at the manifest, before the config is even asked for.
  EXPECT_EQ(server_.RequestCount("/ab/config"), 0);
  EXPECT_FALSE(fs::exists(persistent() + "/x"));
  EXPECT_EQ(CachedManifest(), before);
}

TEST_F(ResourceUpdateTest, InterruptedUpdateTimesOutAndLeavesTheOldVersion) {
  engine::Console::Capture capture;
  SeedCache(100006600, {oldA_, b_});
  const std::string before = CachedManifest();
  Serve(100006700, {newA_, b_, c_}, {newA_});
  server_.Route("/ab/fish/c", HttpRoute::Stall());
  EventLog log;
  update()->StartCheckUpdateAB();
  // Waits for a half-done update: two progress reports mean the opening 0 and the finished fish/a,
  // while fish/c hangs.
  ASSERT_TRUE(StepUntil(
      [&] { return server_.RequestCount("/ab/fish/c") == 1 && log.Count(Event_START::Downloading) == 2; }));
  EXPECT_FALSE(log.Ended());
  // Moves the host's clock just past the limit, so the test need not wait in real time.
  host().AdvanceClock(ZvLib::AssetBundleUpdateManager::kBundleTimeOut + 1);
  ASSERT_TRUE(StepUntil([&] { return log.Ended(); }));
  EXPECT_TRUE(log.Has(Event_START::Failed));
  // The new fish/a had arrived, but it must not replace the old one before the whole update
  // succeeds.
  EXPECT_EQ(ReadFile(cache() + "/fish/a"), oldA_.bytes);
  EXPECT_EQ(CachedManifest(), before);
  EXPECT_EQ(ZvLib::AssetBundleUpdateManager::Instance()->AbVersion(), 100006600u);
}

struct VersionCase {
  std::uint32_t local;  // 0: no cached config
  std::uint32_t remote;
  bool update;
};

class UpdateVersionTest : public ResourceUpdateTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(UpdateVersionTest, UpdateOnlyWhenTheServerVersionIsNewer) {
  const VersionCase c = GetParam();
  SeedCache(c.local, {oldA_});
  // SeedCache always writes a config, so the case without one has to delete it. The manifest and
  // the bundle stay.
  if (c.local == 0) fs::remove(cache() + "/config");
  Serve(c.remote, {newA_}, {newA_});
  EventLog log;
  ASSERT_TRUE(Run(log));
  EXPECT_EQ(log.Has(Event_START::Finish), c.update);
  EXPECT_EQ(log.Has(Event_START::Nothing), !c.update);
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), c.update ? 1 : 0);
}

// Without a cached config, 100006500 counts as the local version: the same number from the server
// brings nothing, 100006501 an update. The other two cases show the same step of one from a
// recorded version.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateVersionTest,
                         ::testing::Values(VersionCase{0, 100006500, false}, VersionCase{0, 100006501, true},
                                           VersionCase{100006600, 100006600, false},
                                           VersionCase{100006600, 100006601, true}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           // gtest wants unique names made of letters, digits and underscores, so
                           // both numbers go in, as in "Local0Remote100006501".
                           return "Local" + std::to_string(info.param.local) + "Remote" +
                                  std::to_string(info.param.remote);
                         });

TEST_F(ResourceUpdateTest, FullPackageIsCheckedUnpackedAndOnlyThenRecordsTheVersion) {
  // An empty cache (no package of its own either) and bundles far larger than half the package.
  const std::string config = Config(100006800, {newA_, b_}, 10);
  Serve(100006800, {newA_, b_}, {}, 10);
  auto* listener = engine::SceneObject::Create("StartPanel")->AddComponent<RoutineHost>();
  EventLog log;
  // The updater stops at DownFinish and leaves the unpacking to its listener. This callback takes
  // that part for both runs below; without it neither would reach an end.
  log.onEvent = [&](Event_START e, const std::any& p) {
    if (e != Event_START::DownFinish) return;
    // The parameter is the package's download item itself.
    auto package = std::any_cast<std::shared_ptr<ZvLib::IHttpFile>>(p);
    EXPECT_EQ(package->strUrl(), server_.Url("/ab") + "/Android.zip");
    listener->StartRoutine(update()->GetAbUpdateFileParse()->UnZip(package));
  };

  // A package whose bundle does not match the manifest fails once, recording nothing.
  server_.Route("/ab/Android.zip", HttpRoute::Body(MakeZip({{"fish/a", "tampered"}, {"fish/b", b_.bytes}})));
  ASSERT_TRUE(Run(log));
  EXPECT_EQ(log.Count(Event_START::Failed), 1);
  // The config is what records a version, so without it the next check starts over, and
  // AbVersion() is 0.
  EXPECT_FALSE(fs::exists(cache() + "/config"));
  EXPECT_FALSE(fs::exists(cache() + "/fish/a"));
  EXPECT_EQ(update()->AbVersion(), 0u);

  server_.Route("/ab/Android.zip", HttpRoute::Body(MakeZip({{"Android", MakeManifestBundle({newA_, b_})},
                                                            {"fish/a", newA_.bytes},
                                                            {"fish/b", b_.bytes}})));
  // The failed run's events would otherwise still be in the log and end the second wait at once.
  log.events.clear();
  ASSERT_TRUE(Run(log));
  ASSERT_TRUE(log.Has(Event_START::Finish));
  EXPECT_TRUE(log.Has(Event_START::DownFinish));
  EXPECT_TRUE(log.Has(Event_START::UnZipStart));
  // All bundles came out of the package, none by its own request.
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 0);
  EXPECT_EQ(ReadFile(cache() + "/fish/a"), newA_.bytes);
  EXPECT_EQ(ReadFile(cache() + "/fish/b"), b_.bytes);
  EXPECT_EQ(ReadFile(cache() + "/config"), config);
  EXPECT_EQ(update()->AbVersion(), 100006800u);
}

TEST_F(ResourceUpdateTest, BundlesComeThroughTheDownloadCacheAndAStaleCopyIsFetchedAgain) {
  engine::Console::Capture capture;
  struct Case {
    const char* name;
    bool staleCopy;  // the cache holds the old bundle under the new one's address
    int requests;
  };
  for (const Case c : {Case{"current copy", false, 0}, Case{"stale copy", true, 1}}) {
    SCOPED_TRACE(c.name);
    // The server's counter runs on through both cases, so each case compares against its own
    // starting value.
    const int before = server_.RequestCount("/ab/fish/a");
    // Both folders are emptied so that the second case does not find the files of the first.
    fs::remove_all(cache());
    fs::remove_all(ZvLib::HttpFile::GetCdnCachePath());
    SeedCache(100006600, {oldA_, b_});
    Serve(100006700, {newA_, b_}, {newA_, b_});
    const std::string url = server_.Url("/ab") + "/fish/a";
    // The download cache names a file by the hash of its full address, so this file is found for
    // fish/a whatever it contains. With the stale content, the bundle's hash does not match and
    // one request follows; with the current content, none does.
    WriteFile(ZvLib::HttpFile::GetCdnCachePath() + std::to_string(ZvLib::HttpFile::CacheHash(url)),
              c.staleCopy ? oldA_.bytes : newA_.bytes);
    EventLog log;
    ASSERT_TRUE(Run(log));
    EXPECT_TRUE(log.Has(Event_START::Finish));
    EXPECT_EQ(server_.RequestCount("/ab/fish/a") - before, c.requests);
    EXPECT_EQ(ReadFile(cache() + "/fish/a"), newA_.bytes);
  }
}

// Nothing is cached and the package brings no bundles. The run still has to end, and with Failed;
// when a cached manifest exists, a missing server manifest ends in Nothing instead.
TEST_F(ResourceUpdateTest, NoManifestAnywhereFails) {
  engine::Console::Capture capture;
  EventLog log;
  ASSERT_TRUE(Run(log));  // the server answers 404 to everything
  EXPECT_TRUE(log.Has(Event_START::Failed));
}

}  // namespace

namespace {

TEST_F(ResourceUpdateTest, FirstRunUnpacksThePackagesOwnBundlesBeforeAskingTheServer) {
  // The package ships the full package of its bundles; the cache is empty.
  WriteFile(package() + "/assets/AssetBundle/Android/Android.zip",
            MakeZip({{"Android", MakeManifestBundle({oldA_, b_})},
                     {"config", Config(100006600, {oldA_, b_})},
                     {"fish/a", oldA_.bytes},
                     {"fish/b", b_.bytes}}));
  Serve(100006600, {oldA_, b_}, {});
  EventLog log;
  ASSERT_TRUE(Run(log));
  EXPECT_TRUE(log.Has(Event_START::UnZipStart));
  EXPECT_TRUE(log.Has(Event_START::Nothing));
  EXPECT_EQ(ReadFile(cache() + "/fish/a"), oldA_.bytes);
  EXPECT_EQ(update()->AbVersion(), 100006600u);
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 0);
}

}  // namespace

namespace {

TEST_F(ResourceUpdateTest, AtMostFiveBundlesDownloadAtATimeAndFailuresStillEndTheRun) {
  engine::Console::Capture capture;
  SeedCache(100006600, {b_});
  std::vector<BundleSpec> seven;
  for (int i = 0; i < 7; ++i)
    seven.push_back({"fish/n" + std::to_string(i), MakeZip({{"n.json", std::to_string(i)}}), {}});
  Serve(100006700, seven, {});
  // Stalled requests never finish by themselves, so each keeps its place until it times out, which
  // makes the limit visible.
  for (const auto& b : seven) server_.Route("/ab/" + b.name, HttpRoute::Stall());
  auto started = [&] {
    int n = 0;
    for (const auto& b : seven) n += server_.RequestCount("/ab/" + b.name);
    return n;
  };
  EventLog log;
  update()->StartCheckUpdateAB();
  ASSERT_TRUE(StepUntil([&] { return started() == 5; }));
  // Ten more steps give a sixth download the chance to start, and it must not.
  host().Step(10);
  EXPECT_EQ(started(), 5);
  // The five time out and free their places, and the last two start. They get their own time
  // limit, so the run goes on until the clock is moved again.
  host().AdvanceClock(ZvLib::AssetBundleUpdateManager::kBundleTimeOut + 1);
  ASSERT_TRUE(StepUntil([&] { return started() == 7; }));
  EXPECT_FALSE(log.Ended());
  host().AdvanceClock(ZvLib::AssetBundleUpdateManager::kBundleTimeOut + 1);
  ASSERT_TRUE(StepUntil([&] { return log.Ended(); }));
  EXPECT_EQ(log.Count(Event_START::Failed), 1);
  // 1 + 7 = 8: a download that times out also counts as an end.
  EXPECT_EQ(log.Count(Event_START::Downloading), 8);  // 0, then one per end
  EXPECT_FALSE(fs::exists(cache() + "/fish/n0"));
}

}  // namespace

namespace {

// Which way the changed bundles come: one by one for at most 100 bundles that together take
// at most half the package (or when the server names no package size), else the package.
struct ThresholdCase {
  const char* name;
  int bundles;
  int packageSizeVsTwiceTheBundles;  // the package size minus twice the bundles' total; 0 for none
  // A flag of its own, because 0 in the field above already means a package of exactly twice the
  // bundles' size.
  bool noPackageSize;
  bool oneByOne;
};

class UpdateThresholdTest : public ResourceUpdateTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(UpdateThresholdTest, ChangedBundlesComeOneByOneOrAsThePackage) {
  engine::Console::Capture capture;
  const ThresholdCase c = GetParam();
  SeedCache(100006600, {b_});
  std::vector<BundleSpec> changed;
  std::int64_t total = 0;
  for (int i = 0; i < c.bundles; ++i) {
    changed.push_back({"fish/t" + std::to_string(i), MakeZip({{"t.json", std::to_string(i)}}), {}});
    total += static_cast<std::int64_t>(changed.back().bytes.size());
  }
  // For bundles of 5000 bytes together, a difference of 0 gives a package of 10000, and 5000 is
  // just half, so they come one by one. A difference of -1 gives 9999, and 5000 is more than half,
  // so the package comes.
  const std::int64_t zipSize = c.noPackageSize ? 0 : 2 * total + c.packageSizeVsTwiceTheBundles;
  Serve(100006700, changed, changed, zipSize);
  server_.Route("/ab/Android.zip", HttpRoute::Body(MakeZip({{"fish/t0", changed[0].bytes}})));
  EventLog log;
  update()->StartCheckUpdateAB();
  // Nobody unpacks the package here, so in those cases the run goes no further than DownFinish;
  // waiting for an end alone would not do.
  ASSERT_TRUE(StepUntil([&] { return log.Ended() || log.Has(Event_START::DownFinish); }));
  int bundleRequests = 0;
  for (const auto& b : changed) bundleRequests += server_.RequestCount("/ab/" + b.name);
  if (c.oneByOne) {
    EXPECT_TRUE(log.Has(Event_START::Finish));
    EXPECT_EQ(bundleRequests, c.bundles);
    EXPECT_EQ(server_.RequestCount("/ab/Android.zip"), 0);
  } else {
    EXPECT_TRUE(log.Has(Event_START::DownFinish));
    EXPECT_EQ(bundleRequests, 0);
    EXPECT_EQ(server_.RequestCount("/ab/Android.zip"), 1);
    // The size announced is the package's.
    ASSERT_FALSE(log.events.empty());
    // The reference form of any_cast throws if the first event carries anything but a string.
    EXPECT_EQ(std::any_cast<std::string>(log.events.front().second),
              ZvLib::Utility::GetBytesReadable(zipSize, "0.#"));
  }
}

// In the case of 101 bundles the package is a million bytes over the limit, so size speaks for
// single downloads and the count alone decides against them.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, UpdateThresholdTest,
    ::testing::Values(ThresholdCase{"HundredBundlesAtHalfThePackage", 100, 0, false, true},
                      ThresholdCase{"HundredBundlesJustOverHalfThePackage", 100, -1, false, false},
                      ThresholdCase{"HundredAndOneBundles", 101, 1000000, false, false},
                      ThresholdCase{"HundredBundlesNoPackageSize", 100, 0, true, true}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// The checker starts every check from what it reads then: a second check whose server manifest
// cannot be fetched must not act on the manifest the first check fetched.
TEST_F(ResourceUpdateTest, ASecondCheckWithoutTheServersManifestFetchesNothing) {
  engine::Console::Capture capture;
  SeedCache(100006600, {oldA_, b_});
  Serve(100006700, {newA_, b_}, {});  // the changed bundle is not served: the first run fails it
  EventLog first;
  ASSERT_TRUE(Run(first));
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 1);

  server_.Route("/ab/Android", HttpRoute::Body("", 404, "Not Found"));
  // The bundle can now be had, so a check acting on the earlier manifest would fetch it and raise
  // the count to 2.
  server_.Route("/ab/fish/a", HttpRoute::Body(newA_.bytes));
  EventLog second;
  ASSERT_TRUE(Run(second));
  EXPECT_TRUE(second.Has(Event_START::Nothing));
  EXPECT_EQ(server_.RequestCount("/ab/fish/a"), 1);
  EXPECT_EQ(CachedManifest(), MakeManifestBundle({oldA_, b_}));
}

TEST(AbFileItem, EqualItemsHashAlike) {
  ZvLib::AbFileItem a, b;
  a.fileName = b.fileName = "fish/a";
  a.hashCode = b.hashCode = engine::Hash128::Of("bundle a");
  EXPECT_TRUE(a.Equals(b));
  // Equal items must hash alike to work as keys in a hash table. The reverse is not a general
  // rule: the unequal hashes below hold for these two values.
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.hashCode = engine::Hash128::Of("bundle b");
  EXPECT_FALSE(a.Equals(b));
  EXPECT_NE(a.GetHashCode(), b.GetHashCode());
}

}  // namespace
