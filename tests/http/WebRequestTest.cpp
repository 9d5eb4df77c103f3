/*
 * Runs WebRequest against a local HttpResponder and against files in temporary folders, and checks
 * that Picture decodes what it encodes. The tests drive a network request by calling PumpAll until
 * isDone holds, and then read its error, headers and body. File and jar URLs are already done when
 * Get returns. The running count and the CA file belong to the WebRequest class and not to one
 * request, so a test that changes them has to leave them as it found them.
 */
#include "engine/io/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HttpTestSupport.h"
#include "engine/io/Paths.h"
#include "engine/io/Picture.h"
#include "support/HttpResponder.h"

namespace {

using engine::WebRequest;
using fishtest::HttpResponder;
using fishtest::HttpRoute;

// The pump sits inside the polled condition and serves all transfers, so waiting for one request
// also moves the others along.
bool PumpUntilDone(const WebRequest& req) {
  return HttpResponder::WaitFor([&] {
    WebRequest::PumpAll();
    return req.isDone();
  });
}

TEST(WebRequestTest, GetGivesStatusLineHeadersAndBody) {
  HttpResponder server;
  server.Route("/hello", HttpRoute::Body("hi there").Header("X-Thing", "7"));
  server.Route("/gone", HttpRoute::Body("nope", 404, "Not Found"));

  auto ok = WebRequest::Get(server.Url("/hello?a=1"));
  // Both requests are started before the first pump, so they are in progress together.
  auto missing = WebRequest::Get(server.Url("/gone"));
  ASSERT_TRUE(PumpUntilDone(*ok));
  ASSERT_TRUE(PumpUntilDone(*missing));

  EXPECT_EQ(ok->error(), "");
  EXPECT_EQ(ok->responseHeaders().at("status"), "HTTP/1.1 200 OK");
  // Header names are looked up without regard to case: the server sent X-Thing, and the status
  // line is found under "status" as well as "STATUS".
  EXPECT_EQ(ok->responseHeaders().at("x-thing"), "7");
  EXPECT_EQ(ok->text(), "hi there");
  EXPECT_FLOAT_EQ(ok->progress(), 1.0f);
  // An HTTP error status is not a transfer error: the status line carries it.
  EXPECT_EQ(missing->error(), "");
  EXPECT_EQ(missing->responseHeaders().at("STATUS"), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->responseCode(), 404);
  // A finished request stops counting as running even while its object is still held.
  EXPECT_EQ(WebRequest::RunningCount(), 0);
}

TEST(WebRequestTest, PostsFormsAndRawBytesWithHeaders) {
  HttpResponder server;
  server.Route("/post", HttpRoute::Body("ok"));
  engine::WebForm form;
  form.AddField("name", "a b&c");
  form.AddField("n", "1");
  auto formReq = WebRequest::Post(server.Url("/post"), form);
  // The line break in the second value would start a header of its own on the wire. The whole
  // header has to be dropped, so the server sees neither "bad" nor "injected".
  engine::HeaderMap headers{{"X-Sig", "abc"}, {"Bad", "x\r\nInjected: 1"}};
  auto rawReq = WebRequest::Post(server.Url("/post"), std::vector<std::uint8_t>{1, 2, 0, 255}, &headers);
  ASSERT_TRUE(PumpUntilDone(*formReq));
  ASSERT_TRUE(PumpUntilDone(*rawReq));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The two posts overlap, so their order of arrival is not fixed; the form is recognised by the
  // start of its body.
  const auto& form0 = requests[0].body.starts_with("name=") ? requests[0] : requests[1];
  // Comparing addresses works because form0 is a reference into the vector and not a copy.
  const auto& raw = &form0 == &requests[0] ? requests[1] : requests[0];
  EXPECT_EQ(form0.method, "POST");
  EXPECT_EQ(form0.body, "name=a%20b%26c&n=1");
  EXPECT_EQ(form0.headers.at("content-type"), "application/x-www-form-urlencoded");
  // The explicit length is needed because the literal contains a zero byte; without it the string
  // would end after two bytes.
  EXPECT_EQ(raw.body, std::string("\x01\x02\x00\xff", 4));
  EXPECT_EQ(raw.headers.at("x-sig"), "abc");
  EXPECT_FALSE(raw.headers.contains("injected"));
  EXPECT_FALSE(raw.headers.contains("bad"));
}

TEST(WebRequestTest, HttpsChecksTheCertificate) {
  HttpResponder server(HttpResponder::Mode::Tls);
  server.Route("/secure", HttpRoute::Body("secret"));

  // Without the test CA the self-signed certificate is refused.
  auto refused = WebRequest::Get(server.Url("/secure"));
  ASSERT_TRUE(PumpUntilDone(*refused));
  EXPECT_NE(refused->error(), "");
  EXPECT_EQ(refused->text(), "");

  // The CA file holds for the class until this object goes out of scope, so it must be set before
  // the second Get and is cleared when the test ends.
  fishtest::ScopedCaFile ca(server.CaFile());
  auto trusted = WebRequest::Get(server.Url("/secure"));
  ASSERT_TRUE(PumpUntilDone(*trusted));
  EXPECT_EQ(trusted->error(), "");
  EXPECT_EQ(trusted->text(), "secret");
}

TEST(WebRequestTest, DisposeCancelsTheTransfer) {
  HttpResponder server;
  server.Route("/stall", HttpRoute::Stall());
  auto req = WebRequest::Get(server.Url("/stall"));
  // Waits until the server has seen the request, so that Dispose cuts a transfer that is really
  // under way.
  ASSERT_TRUE(HttpResponder::WaitFor([&] {
    WebRequest::PumpAll();
    return server.RequestCount("/stall") == 1;
  }));
  EXPECT_EQ(WebRequest::RunningCount(), 1);
  // The running count falls from 1 to 0 without another pump in between.
  req->Dispose();
  EXPECT_EQ(WebRequest::RunningCount(), 0);
  EXPECT_TRUE(HttpResponder::WaitFor([&] { return server.ClosedStalls() == 1; }));
  // A cancelled request never reports done here, so a loop that polls isDone must not wait on a
  // disposed one.
  EXPECT_FALSE(req->isDone());
}

TEST(WebRequestTest, TransportFailureGivesAnErrorText) {
  std::uint16_t port;
  {
    // The responder exists only inside this block. Its port number is kept, so the request goes to
    // a port on which it no longer listens.
    HttpResponder closed;
    port = closed.Port();
  }
  auto req = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
  ASSERT_TRUE(PumpUntilDone(*req));
  EXPECT_NE(req->error(), "");
}

class LocalUrlTest : public fishtest::TempFoldersTest {};

TEST_F(LocalUrlTest, ReadsFileAndJarUrlsInsideTheAppFolders) {
  // The "%20" is part of the file's name on disk: local URLs are not percent-decoded, and the
  // plain space is accepted too.
  WriteFile(persistent() + "/cdncache/a b%20c", "cached text");
  WriteFile(package() + "/assets/Json/x.json", "{\"k\":1}");
  WriteFile(outside() + "/secret.txt", "no");

  // The part of a jar URL after "!" is read below package(). A ".." is resolved before the folder
  // check: "/../outside/secret.txt" begins with the persistent folder and names an existing file,
  // yet it is refused.
  struct Case {
    std::string url;
    bool ok;
    std::string text;
  } cases[] = {
      {"file:///" + persistent() + "/cdncache/a b%20c", true, "cached text"},
      {"file://" + persistent() + "/cdncache/a b%20c", true, "cached text"},
      {"jar:file:///data/app/base.apk!/assets/Json/x.json", true, "{\"k\":1}"},
      {"jar:file:///data/app/base.apk!/assets/../../secret.txt", false, ""},
      {"file:///" + outside() + "/secret.txt", false, ""},
      {"file:///" + persistent() + "/../outside/secret.txt", false, ""},
      {"file:///" + persistent() + "/cdncache/missing", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = WebRequest::Get(c.url);
    EXPECT_TRUE(req->isDone());  // local reads need no pump
    EXPECT_EQ(req->error().empty(), c.ok);
    EXPECT_EQ(req->text(), c.text);
    // Code that looks for a status line must expect none from a local read.
    EXPECT_EQ(req->responseHeaders().count("STATUS"), 0u);
  }
}

TEST(PictureTest, DecodesWhatItEncodesAndRejectsGarbage) {
  engine::Picture p;
  p.width = 3;
  p.height = 2;
  // Six pixels of four bytes each; red climbs in steps of 40 to 200 and so fits in a byte.
  for (int i = 0; i < 6; ++i) p.rgba.insert(p.rgba.end(), {std::uint8_t(40 * i), 200, 10, 255});
  auto png = p.EncodePng();
  auto jpg = p.EncodeJpg();
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpg.empty());
  auto fromPng = engine::Picture::Decode(png);
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->rgba, p.rgba);  // PNG is lossless
  auto fromJpg = engine::Picture::Decode(jpg);
  ASSERT_TRUE(fromJpg);
  // JPEG is lossy, so only the size is compared and not the pixels.
  EXPECT_EQ(fromJpg->width, 3);
  EXPECT_EQ(fromJpg->height, 2);
  // The data begins like a PNG and then breaks off, so a glance at the first bytes is not enough
  // to accept it.
  const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(engine::Picture::Decode(garbage));
  EXPECT_FALSE(engine::Picture::Decode({}));
}

}  // namespace
