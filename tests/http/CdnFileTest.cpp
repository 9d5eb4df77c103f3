/*
 * Exercises the CDN file manager and its HTTP items against a local HTTP responder: text,
 * pictures, zips and binaries are requested, cached, shared between requests and made to fail. A
 * request is only started by the call; its result reaches the callback while the host is stepped,
 * so the tests request, step until the log or the content has filled, then compare. Results are
 * logged as numbers: 1 is expected for a delivered file, 2 for a server error, 3 for a timeout and
 * 4 for content that cannot be used. The cache directory on disk links successive requests for the
 * same URL.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "HttpTestSupport.h"
#include "engine/io/Picture.h"
#include "engine/ui/Graphic.h"
#include "net/http/HttpFile.h"
#include "resources/CdnFileManager.h"
#include "support/HttpResponder.h"

namespace {

namespace fs = std::filesystem;
using fishtest::HttpResponder;
using fishtest::HttpRoute;
using ZvLib::HttpResult;

// A UI image on an inactive object, optionally showing a sprite with the given pivot.
engine::ui::Image* NewImage(std::optional<engine::Vector2> pivot = std::nullopt) {
  // The object starts inactive so that the " active" at the end of Shown() proves the download
  // switched it on.
  engine::SceneObject* obj = engine::SceneObject::Create("img");
  obj->SetActive(false);
  auto* image = obj->AddComponent<engine::ui::Image>();
  if (pivot) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "before";
    sprite->pivot = *pivot;
    image->SetSprite(sprite);
  }
  return image;
}

// Folds what a finished download changes into one comparable string, such as "123 4x2 pivot
// 0.50,0.50 active"; pivots are rounded to two decimals, and an image without a sprite gives
// "none".
std::string Shown(const engine::ui::Image* image) {
  const auto& s = image->sprite();
  if (!s) return "none";
  return fmt::format("{} {}x{} pivot {:.2f},{:.2f}{}", s->name, s->rect.width, s->rect.height, s->pivot.x,
                     s->pivot.y, image->gameObject()->activeSelf() ? " active" : "");
}

// Encodes a real PNG with every channel byte at 0x80. RGBA takes four bytes a pixel, so 4x2 fills
// 32 bytes before encoding; the cast comes first so that the product is computed in size_t.
std::string PngBytes(int w, int h) {
  engine::Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<size_t>(w) * h * 4, 0x80);
  auto bytes = p.EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

// Records callbacks in the order they arrive, as "name:result". Each callback holds a pointer to
// this object, so the object must stay alive and in place while a callback can still run.
struct Downloads {
  std::vector<std::string> log;
  ZvLib::OnDownCdnFile Callback(std::string name) {
    return [this, name](HttpResult r, ZvLib::IHttpFile& f) {
      log.push_back(name + ":" + std::to_string(static_cast<int>(r)));
    };
  }
};

class CdnFileTest : public fishtest::HttpHostTest {
 protected:
  ZvLib::ICdnFileManager* cdn() { return ZvLib::CdnFileManager::Instance(); }
  // The manager is reached through a shared instance, so its state is released here, before the
  // base fixture takes down what it runs on.
  void TearDown() override {
    cdn()->Release();
    HttpHostTest::TearDown();
  }
  // A cached file is named by the decimal hash of its whole URL, without an extension, so its
  // format shows only in its bytes.
  std::string CacheFile(const std::string& url) {
    return persistent() + "/cdncache/" + std::to_string(ZvLib::HttpFile::CacheHash(url));
  }
};

TEST_F(CdnFileTest, TextIsDownloadedCachedAndThenReadFromTheCache) {
  HttpResponder server;
  server.Route("/conf.txt", HttpRoute::Body("version=3"));
  const std::string url = server.Url("/conf.txt");
  std::string content;
  std::string fileUrl;
  auto keep = [&](HttpResult r, ZvLib::IHttpFile& f) {
    content = f.strContent();
    fileUrl = f.strUrl();
  };
  ASSERT_TRUE(cdn()->DownloadFile(url, true, keep, 10));
  ASSERT_TRUE(StepUntil([&] { return !content.empty(); }));
  EXPECT_EQ(ReadFile(CacheFile(url)), "version=3");
  EXPECT_EQ(fileUrl, url);

  // The server's copy changes; the cached one is read through a file URL, without a request.
  server.Route("/conf.txt", HttpRoute::Body("version=4"));
  // The wait below ends as soon as content is not empty, so the old text must go first or the
  // check would read the previous answer.
  content.clear();
  ASSERT_TRUE(cdn()->DownloadFile(url, true, keep, 10));
  ASSERT_TRUE(StepUntil([&] { return !content.empty(); }));
  EXPECT_EQ(content, "version=3");
  EXPECT_EQ(fileUrl, "file:///" + CacheFile(url));
  EXPECT_EQ(server.RequestCount("/conf.txt"), 1);

  // With caching off the network is asked, and the existing file is kept.
  content.clear();
  ASSERT_TRUE(cdn()->DownloadFile(url, false, keep, 10));
  ASSERT_TRUE(StepUntil([&] { return !content.empty(); }));
  EXPECT_EQ(content, "version=4");
  EXPECT_EQ(ReadFile(CacheFile(url)), "version=3");
}

TEST_F(CdnFileTest, PicturesShowInTheirTargetsAndArePngCachedOnce) {
  // The placeholder sprite expected below comes from this atlas, so its two files must be in the
  // test's package before the first DownImage.
  fs::create_directories(package() + "/assets/Atlas/Common");
  for (const char* f : {"Transparent.atlas.json", "Transparent.png"})
    fs::copy_file(std::string(FISH_ASSETS_DIR) + "/Atlas/Common/" + f,
                  package() + "/assets/Atlas/Common/" + f);
  HttpResponder server;
  server.Route("/head.png", HttpRoute::Body(PngBytes(4, 2)));
  const std::string url = server.Url("/head.png");
  const std::string name = std::to_string(ZvLib::HttpFile::CacheHash(url));
  engine::ui::Image* image = NewImage(engine::Vector2{0.25f, 1.0f});
  engine::ui::Image* plain = NewImage();
  Downloads d;
  // The first flag asks for caching, the second for the placeholder. The placeholder replaces the
  // sprite "before", and with it the 0.25,1.00 pivot, which is why this image ends at 0.50,0.50.
  ASSERT_TRUE(cdn()->DownImage(image, url, true, true, d.Callback("img")));
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name, "Transparent");  // the placeholder while it downloads
  ASSERT_TRUE(cdn()->DownImage(plain, url, false, false, d.Callback("plain")));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 2; }));
  // The uncached one is a download of its own: either may finish first.
  std::vector<std::string> done = d.log;
  std::ranges::sort(done);
  EXPECT_EQ(done, (std::vector<std::string>{"img:1", "plain:1"}));
  // The placeholder's pivot is kept; without an earlier sprite the pivot is the centre.
  EXPECT_EQ(Shown(image), name + " 4x2 pivot 0.50,0.50 active");
  EXPECT_EQ(Shown(plain), name + " 4x2 pivot 0.50,0.50 active");
  auto cached = ReadFile(CacheFile(url));
  auto decoded = engine::Picture::Decode(std::vector<std::uint8_t>(cached.begin(), cached.end()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 4);

  // The same pivot again but without the placeholder: the earlier sprite is still there when the
  // picture arrives, so 0.25,1.00 carries over.
  engine::ui::Image* pivoted = NewImage(engine::Vector2{0.25f, 1.0f});
  ASSERT_TRUE(cdn()->DownImage(pivoted, url, true, false, d.Callback("pivoted")));
  engine::SceneObject* rawObj = engine::SceneObject::Create("raw");
  rawObj->SetActive(false);
  auto* raw = rawObj->AddComponent<engine::ui::RawImage>();
  ASSERT_TRUE(cdn()->DownRawImage(raw, url, true));
  // The raw image request takes no callback, so its texture is polled; the log grows from 2 to 3
  // through "pivoted" alone.
  ASSERT_TRUE(StepUntil([&] { return raw->texture() != nullptr && d.log.size() == 3; }));
  EXPECT_EQ(Shown(pivoted), name + " 4x2 pivot 0.25,1.00 active");
  EXPECT_EQ(raw->texture()->width, 4);
  ASSERT_TRUE(raw->texture()->picture);
  EXPECT_TRUE(rawObj->activeSelf());
  // The two requests are those of "img" and "plain"; "pivoted" and the raw image add none.
  EXPECT_EQ(server.RequestCount("/head.png"), 2);  // the cached ones came from the file

  // An image destroyed while its picture downloads is left alone.
  engine::ui::Image* gone = NewImage();
  // The query changes the hashed URL, so the file cached above does not answer this request. No
  // step runs before the object is destroyed, so the picture arrives with its target gone, and the
  // callback still reports 1.
  ASSERT_TRUE(cdn()->DownImage(gone, server.Url("/head.png?v=2"), true, false, d.Callback("gone")));
  engine::DestroyImmediate(gone->gameObject());
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 4; }));
  EXPECT_EQ(d.log.back(), "gone:1");

  // A body that is no picture fails the request; nothing is cached for it.
  server.Route("/bad.png", HttpRoute::Body("not a picture"));
  ASSERT_TRUE(cdn()->DownTexture(server.Url("/bad.png"), d.Callback("bad"), true));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 5; }));
  EXPECT_EQ(d.log.back(), "bad:4");
  EXPECT_FALSE(fs::exists(CacheFile(server.Url("/bad.png"))));
  EXPECT_FALSE(cdn()->DownTexture(url, "", d.Callback("refused"), true));
}

TEST_F(CdnFileTest, CachedFormatFollowsTheUrl) {
  HttpResponder server;
  // Both routes serve these PNG bytes. A cache file that starts with the JPEG marker ff d8
  // therefore proves the picture was encoded again in the format taken from the URL.
  const std::string png = PngBytes(3, 3);
  server.Route("/both.png", HttpRoute::Body(png));
  server.Route("/pic.webp", HttpRoute::Body(png));
  struct Case {
    std::string path;
    std::string magic;  // first bytes of the cache file; empty: nothing cached
  } cases[] = {
      {"/both.png?v=.JPG", "\xff\xd8"},  // ".jpg" is looked for first, in any case
      {"/pic.webp", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server.Url(c.path);
    engine::ui::Image* image = NewImage();
    // Each case has a log of its own, so an entry from the case before cannot end the wait early.
    Downloads d;
    ASSERT_TRUE(cdn()->DownImage(image, url, true, false, d.Callback("p")));
    ASSERT_TRUE(StepUntil([&] { return !d.log.empty(); }));
    EXPECT_EQ(d.log.back(), "p:1");
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->rect.width, 3);
    if (c.magic.empty())
      EXPECT_FALSE(fs::exists(CacheFile(url)));
    else
      EXPECT_EQ(ReadFile(CacheFile(url)).substr(0, 2), c.magic);
  }
}

TEST_F(CdnFileTest, DuplicatePictureRequestsWaitForTheFirstDownload) {
  HttpResponder server;
  server.Route("/p.png", HttpRoute::Body(PngBytes(2, 2)).Delay(std::chrono::milliseconds(20)));
  const std::string url = server.Url("/p.png");
  std::vector<engine::ui::Image*> images;
  Downloads d;
  // No host step runs inside the loop, so the first download is still unfinished when the second
  // and third requests arrive.
  for (int i = 0; i < 3; ++i) {
    images.push_back(NewImage());
    ASSERT_TRUE(cdn()->DownImage(images.back(), url, true, false, d.Callback("r" + std::to_string(i))));
  }
  EXPECT_EQ(client()->QueuedCount(), 1u);  // one download, two parked
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 3; }));
  // Compared unsorted on purpose: the parked requests are answered after the first one, in the
  // order they were made.
  EXPECT_EQ(d.log, (std::vector<std::string>{"r0:1", "r1:1", "r2:1"}));
  const std::string name = std::to_string(ZvLib::HttpFile::CacheHash(url));
  for (const auto* image : images) EXPECT_EQ(Shown(image), name + " 2x2 pivot 0.50,0.50 active");
  // A request with caching off is never parked.
  ASSERT_TRUE(cdn()->DownImage(NewImage(), url, true, false, d.Callback("c")));
  ASSERT_TRUE(cdn()->DownImage(NewImage(), url, false, false, d.Callback("nc")));
  // Reading a cached file also goes through the client, as a file URL, so "c" and "nc" make 2; had
  // "nc" been parked behind "c", the count would be 1.
  EXPECT_EQ(client()->QueuedCount(), 2u);
}

TEST_F(CdnFileTest, RequestsWaitingBehindAFailedDownloadAreToldOfTheFailure) {
  HttpResponder server;
  server.Route("/p.png", HttpRoute::Body("gone", 500, "Internal Server Error"));
  const std::string url = server.Url("/p.png");
  Downloads d;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(cdn()->DownImage(NewImage(), url, true, false, d.Callback("r" + std::to_string(i))));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 3; }));
  // The extra steps give a repeated callback or a second request time to show up before the log
  // and the request count are checked.
  host().Step(3);
  EXPECT_EQ(d.log, (std::vector<std::string>{"r0:2", "r1:2", "r2:2"}));
  EXPECT_EQ(server.RequestCount("/p.png"), 1);

  // A later request starts afresh.
  server.Route("/p.png", HttpRoute::Body(PngBytes(1, 1)));
  // If the URL still counted as being downloaded after the failure, this request would be parked
  // with nothing left to wake it, and the wait below would not succeed.
  ASSERT_TRUE(cdn()->DownImage(NewImage(), url, true, false, d.Callback("r3")));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 4; }));
  EXPECT_EQ(d.log.back(), "r3:1");
}

TEST_F(CdnFileTest, AfterReleaseParkedRequestsAreNotStarted) {
  HttpResponder server;
  server.Route("/p.png", HttpRoute::Body(PngBytes(1, 1)));
  Downloads d;
  // A null image is accepted: the request then has no target to fill and only reports to its
  // callback.
  ASSERT_TRUE(cdn()->DownImage(nullptr, server.Url("/p.png"), true, false, d.Callback("first")));
  ASSERT_TRUE(cdn()->DownImage(nullptr, server.Url("/p.png"), true, false, d.Callback("parked")));
  // Release drops the parked request but not the download under way, which still reports 1.
  // TearDown calls Release again, so a second call must be harmless.
  cdn()->Release();
  ASSERT_TRUE(StepUntil([&] { return !d.log.empty(); }));
  host().Step(5);
  EXPECT_EQ(d.log, (std::vector<std::string>{"first:1"}));
}

// Builds a zip archive in memory and returns its bytes, so that no archive file is needed. The
// libzip source grows as the archive is written and is read back afterwards.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  // zip_close gives up the archive's reference to the source; this extra one keeps the source
  // readable afterwards and is dropped by zip_source_free at the end.
  zip_source_keep(src);
  for (const auto& [name, data] : entries) {
    // libzip reads entry data only in zip_close, so each entry needs a buffer that lives until
    // then. The final 1 passed to zip_source_buffer hands the buffer to libzip, which releases it
    // with free, hence malloc. The extra byte avoids a zero-sized allocation for an empty entry.
    auto* copy = static_cast<char*>(malloc(data.size() + 1));
    memcpy(copy, data.data(), data.size());
    zip_file_add(z, name.c_str(), zip_source_buffer(z, copy, data.size(), 1), ZIP_FL_ENC_UTF_8);
  }
  // The archive is written to the source here, so its size can be measured only after this call.
  zip_close(z);
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  std::string bytes(static_cast<size_t>(zip_source_tell(src)), '\0');
  zip_source_seek(src, 0, SEEK_SET);
  zip_source_read(src, bytes.data(), bytes.size());
  zip_source_close(src);
  zip_source_free(src);
  return bytes;
}

TEST_F(CdnFileTest, ZipDownloadsUnpackAndReportFailures) {
  HttpResponder server;
  server.Route("/pkg.zip",
               HttpRoute::Body(ZipOf({{"a/b.txt", "b"}, {"../escape.txt", "x"}, {"c.txt", "c"}})));
  server.Route("/broken.zip", HttpRoute::Body("PK not really"));
  const std::string out = persistent() + "/pkg";
  Downloads d;
  ASSERT_TRUE(cdn()->DownZipFile(server.Url("/pkg.zip"), "", out, d.Callback("zip"), 10));
  ASSERT_TRUE(cdn()->DownZipFile(server.Url("/broken.zip"), "", out, d.Callback("broken"), 10));
  ASSERT_TRUE(cdn()->DownZipFile(server.Url("/pkg.zip"), "", "", d.Callback("nowhere"), 10));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 3; }));
  // The three run side by side: each ends with its own result, in whatever order they finish.
  std::sort(d.log.begin(), d.log.end());
  EXPECT_EQ(d.log, (std::vector<std::string>{"broken:4", "nowhere:4", "zip:1"}));
  EXPECT_EQ(ReadFile(out + "/a/b.txt"), "b");
  EXPECT_EQ(ReadFile(out + "/c.txt"), "c");
  // Joined to the output directory, "../escape.txt" would land here, one level above pkg. The
  // entry is skipped without failing the archive: "zip" still reports 1 and c.txt, which follows
  // it, is unpacked.
  EXPECT_FALSE(fs::exists(persistent() + "/escape.txt"));
  EXPECT_FALSE(cdn()->DownZipFile("", "", out, d.Callback("refused"), 10));
}

TEST_F(CdnFileTest, BinaryDownloadsSaveWhereAskedWithProgress) {
  HttpResponder server;
  // The length is passed explicitly because the data starts with a zero byte; built from a plain C
  // string the body would be empty.
  server.Route("/bundle.bin", HttpRoute::Body(std::string("\x00\x01\x02", 3)));
  server.Route("/empty.bin", HttpRoute::Body(""));
  const std::string target = persistent() + "/AssetBundle/ui/main";
  Downloads d;
  std::vector<float> progress;
  ASSERT_TRUE(cdn()->DownBinaryFile(
      server.Url("/bundle.bin"), target, true, d.Callback("bin"), [&](float p) { progress.push_back(p); },
      10));
  ASSERT_TRUE(cdn()->DownBinaryFile(server.Url("/empty.bin"), "", true, d.Callback("empty"), nullptr, 10));
  ASSERT_TRUE(cdn()->DownAssetBundle(server.Url("/bundle.bin"), "", false, d.Callback("ab"), 10));
  ASSERT_TRUE(StepUntil([&] { return d.log.size() == 3; }));
  EXPECT_EQ(d.log, (std::vector<std::string>{"bin:1", "empty:4", "ab:1"}));
  EXPECT_EQ(ReadFile(target), std::string("\x00\x01\x02", 3));
  // With caching on, a download that names a target is stored twice, at the target and in the
  // cache.
  EXPECT_EQ(ReadFile(CacheFile(server.Url("/bundle.bin"))), std::string("\x00\x01\x02", 3));
  // How many progress calls arrive is left open; there must be at least one, and the last must
  // report completion.
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(CdnFileTest, TimeOutOfAFileDownloadReachesItsCallback) {
  HttpResponder server;
  server.Route("/slow.txt", HttpRoute::Stall());
  Downloads d;
  ASSERT_TRUE(cdn()->DownTxtFile(server.Url("/slow.txt"), "", d.Callback("txt"), 5));
  // This step gets the request going under its limit of 5; moving the host's clock by 6 then
  // passes the limit without any real waiting, and the next step delivers the timeout.
  host().Step();
  host().AdvanceClock(6);
  host().Step();
  EXPECT_EQ(d.log, (std::vector<std::string>{"txt:3"}));
  // The responder notices the dropped connection in its own time, so this is polled instead of
  // checked once.
  EXPECT_TRUE(HttpResponder::WaitFor([&] { return server.ClosedStalls() == 1; }));
}

TEST_F(CdnFileTest, TextSaveFileKeepsOrReplaces) {
  ZvLib::HttpTxt txt;
  txt.setStrContent("new");
  const std::string path = persistent() + "/t/x.txt";
  WriteFile(path, "old");
  // True does not mean that the file was written: with the replace flag off, an existing file is
  // kept and the call still succeeds.
  EXPECT_TRUE(txt.saveFile(path, false));
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_TRUE(txt.saveFile(path, true));
  EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(CdnFileTest, ItemWithoutUrlFailsWithError) {
  auto item = std::make_shared<ZvLib::HttpTxt>();
  item->SetUrl("");
  std::vector<int> results;
  item->setOnCallback([&](HttpResult r, ZvLib::IHttpFile&) { results.push_back(static_cast<int>(r)); });
  // The client accepts the item and returns 0; the failure comes later through the callback,
  // during the steps, and exactly once.
  ASSERT_EQ(client()->reqHttpGet(std::shared_ptr<ZvLib::HttpItem>(item), 10, nullptr), 0);
  host().Step(2);
  EXPECT_EQ(results, (std::vector<int>{4}));
}

}  // namespace
