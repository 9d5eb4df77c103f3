// Downloads that go wrong: a server error, an answer that never comes and an answer cut short,
// for a picture, a resource file and the shop catalogue. Each must end in its failure callback
// and leave nothing behind: no cached copy, no saved file, no checksum of a list never stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "payment/PaymentFixture.h"
#include "platform/payment/VipRecharge.h"
#include "resources/CdnFileManager.h"
#include "support/HttpResponder.h"

namespace {

namespace fs = std::filesystem;
using fishtest::HttpRoute;
using ZvLib::HttpResult;

constexpr const char* kCatalogue =
    R"({"md5":"m1","itemlist":[{"type":90,"recharge_id":1,"name":"c1","pos":1,"rmb":199},)"
    R"({"type":90,"recharge_id":2,"name":"c2","pos":2,"rmb":1000}]})";

struct Fault {
  const char* name;
  std::function<HttpRoute(const std::string& body)> route;
  bool stalls = false;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class FailedDownload : public paymenttest::PaymentHostTest, public ::testing::WithParamInterface<Fault> {
 protected:
  void TearDown() override {
    ZvLib::CdnFileManager::Instance()->Release();
    PaymentHostTest::TearDown();
  }
  ZvLib::ICdnFileManager* cdn() { return ZvLib::CdnFileManager::Instance(); }

  // Steps until `done`; a stalled answer is waited out past every download's time-out.
  bool Finish(const std::string& path, const std::function<bool()>& done) {
    if (GetParam().stalls) {
      if (!StepUntil([&] { return server.RequestCount(path) > 0; })) return false;
      host().Step();
      host().AdvanceClock(ZvLib::CdnFileManager::kPictureTimeOut + 1);
    }
    return StepUntil(done);
  }
  // Files left in the download cache (none may be a half-written copy).
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(persistent() + "/cdncache", ec))
      if (e.is_regular_file()) files.push_back(e.path().filename().string());
    return files;
  }
  static std::string Png() {
    // A real picture's bytes; cut short, they no longer decode.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string(4096, '\x42');
    return png;
  }
};

TEST_P(FailedDownload, APictureIsReportedFailedAndNotCached) {
  server.Route("/cdn/p.png", GetParam().route(Png()));
  int result = -1;
  ASSERT_TRUE(cdn()->DownImage(nullptr, server.Url("/cdn/p.png"), true, false,
                               [&](HttpResult r, ZvLib::IHttpFile&) { result = static_cast<int>(r); }));
  ASSERT_TRUE(Finish("/cdn/p.png", [&] { return result >= 0; }));
  EXPECT_NE(result, static_cast<int>(HttpResult::Succ));
  EXPECT_TRUE(CacheFiles().empty()) << CacheFiles().front();
}

TEST_P(FailedDownload, AResourceFileIsReportedFailedAndNeitherSavedNorCached) {
  server.Route("/cdn/bundle.bin", GetParam().route(std::string(8192, '\x07')));
  const std::string target = persistent() + "/AssetBundle/ui/main";
  int result = -1;
  ASSERT_TRUE(cdn()->DownBinaryFile(
      server.Url("/cdn/bundle.bin"), target, true,
      [&](HttpResult r, ZvLib::IHttpFile&) { result = static_cast<int>(r); }, nullptr, 10));
  ASSERT_TRUE(Finish("/cdn/bundle.bin", [&] { return result >= 0; }));
  EXPECT_NE(result, static_cast<int>(HttpResult::Succ));
  EXPECT_FALSE(fs::exists(target)) << "a cut download was saved";
  EXPECT_TRUE(CacheFiles().empty()) << CacheFiles().front();
}

TEST_P(FailedDownload, TheCatalogueGivesNoListAndKeepsNoCopyOrChecksum) {
  ZvLib::VipRechargeManager mgr;
  mgr.Init();
  server.Route("/fish/recharge_item.aspx", GetParam().route(kCatalogue));
  // The other payment server (chosen after a failure) answers nothing either.
  alternate.Route("/fish/recharge_item.aspx", HttpRoute::Body("", 503, "Unavailable"));
  bool done = false;
  const ZvLib::VipRechargeList* got = nullptr;
  mgr.ReqVipRechargeItems(ZvData::VipRechargeType::NewGoin, true, [&](const ZvLib::VipRechargeList* list) {
    done = true;
    got = list;
  });
  ASSERT_TRUE(Finish("/fish/recharge_item.aspx", [&] { return done; }));
  EXPECT_EQ(got, nullptr);
  EXPECT_FALSE(mgr.HasServerData(ZvData::VipRechargeType::NewGoin));
  EXPECT_FALSE(fs::exists(mgr.CacheFilePath(ZvData::VipRechargeType::NewGoin)));
  EXPECT_FALSE(ZvLib::Utility::SettingTool::HasKey(
      ZvLib::VipRechargeManager::Md5Key(kUin, ZvData::VipRechargeType::NewGoin)));
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, FailedDownload,
    ::testing::Values(
        Fault{"ServerError", [](const std::string&) { return HttpRoute::Body("boom", 500, "Server Error"); }},
        Fault{"StalledAnswer", [](const std::string&) { return HttpRoute::Stall(); }, true},
        Fault{"TruncatedAnswer",
              [](const std::string& body) { return HttpRoute::Truncated(body, body.size() / 2); }}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
