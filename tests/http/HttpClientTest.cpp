/*
 * Checks the request queue of the HTTP client against a local responder and files in temporary
 * folders. A request call returns 0 after queuing an item, or -1 when it refuses it; the result
 * reaches the callback later, while a frame polls the queue. The tests control these stages
 * separately: PumpUntil lets transfers progress without polling, Step and StepUntil run frames,
 * and AdvanceClock moves the time that time-outs are measured with. Most expectations therefore
 * concern which frame reports what, and that nothing is reported twice.
 */
#include <gtest/gtest.h>

#include "HttpTestSupport.h"
#include "engine/core/Console.h"
#include "net/http/HttpClientManager.h"
#include "support/HttpResponder.h"

namespace {

using fishtest::HttpResponder;
using fishtest::HttpRoute;
using ZvLib::HttpResult;

// Records the last result and counts the calls, so a repeated callback shows up. The callback
// points back at this object, which must stay alive until the request has finished.
struct Outcome {
  int calls = 0;
  HttpResult result = HttpResult::Unkown;
  std::string text;
  ZvLib::onHttpCallback Callback() {
    return [this](HttpResult r, const std::string& t) {
      ++calls;
      result = r;
      text = t;
    };
  }
};

class HttpClientTest : public fishtest::HttpHostTest {};

TEST_F(HttpClientTest, RefusedRequestsQueueNothingAndCallNothing) {
  Outcome o;
  EXPECT_EQ(client()->reqHttpGet("", 10, o.Callback()), -1);
  EXPECT_EQ(client()->reqHttpGet(std::shared_ptr<ZvLib::HttpItem>(), 10, o.Callback()), -1);
  EXPECT_EQ(client()->reqHttpPost("", 10, engine::WebForm{}, o.Callback()), -1);
  EXPECT_EQ(client()->reqHttpGetWithParam("", 10, nullptr, 1), -1);
  // Frames are run so that a callback delivered late would be noticed as well.
  host().Step(3);
  EXPECT_EQ(o.calls, 0);
  EXPECT_EQ(client()->QueuedCount(), 0u);
}

TEST_F(HttpClientTest, ResultsOfSuccessStatusAndTransportFailure) {
  HttpResponder server;
  server.Route("/ok", HttpRoute::Body("payload"));
  server.Route("/empty", HttpRoute::Body("", 204, "No Content"));
  server.Route("/err", HttpRoute::Body("oops", 500, "Internal Server Error"));
  std::uint16_t closedPort;
  {
    // The responder is created only to obtain a port and closes at the end of this block, so
    // connecting to that port fails at transport level.
    HttpResponder closed;
    closedPort = closed.Port();
  }
  // A 2xx status alone is not success: the empty 204 reply is reported as Failed with "code =
  // 204". The row with an upper-case HTTP scheme must reach the server like the others, which its
  // 404 proves.
  struct Case {
    std::string url;
    HttpResult result;
    std::string text;  // empty: any non-empty text
  } cases[] = {
      {server.Url("/ok"), HttpResult::Succ, "payload"},
      {server.Url("/empty"), HttpResult::Failed, "code = 204"},
      {server.Url("/err"), HttpResult::Failed, "code = 500"},
      {server.Url("/unknown"), HttpResult::Failed, "code = 404"},
      {"HTTP" + server.Url("/unknown").substr(4), HttpResult::Failed, "code = 404"},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", HttpResult::Failed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Outcome o;
    ASSERT_EQ(client()->reqHttpGet(c.url, 1000, o.Callback()), 0);
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    // Two more frames would reveal a second call for the same request.
    host().Step(2);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.result, c.result);
    if (c.text.empty())
      EXPECT_FALSE(o.text.empty());
    else
      EXPECT_EQ(o.text, c.text);
  }
}

TEST_F(HttpClientTest, TimeOutCountsFromTheRequestAndCancelsTheTransfer) {
  HttpResponder server;
  server.Route("/stall", HttpRoute::Stall());
  Outcome o;
  ASSERT_EQ(client()->reqHttpGet(server.Url("/stall"), 30, o.Callback()), 0);
  // Waiting without frames guarantees that the server holds the request while the item is still
  // unpolled.
  ASSERT_TRUE(PumpUntil([&] { return server.RequestCount("/stall") == 1; }));
  // The time passes before the item's first poll: the time-out counts from the request.
  host().AdvanceClock(30);
  host().Step();
  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.result, HttpResult::TimeOut);
  EXPECT_EQ(o.text, "timeOut");
  // Reporting the time-out is not enough; the transfer must end too. The responder notices the
  // closed connection on its own schedule, hence the wait on the next line.
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0);
  EXPECT_TRUE(HttpResponder::WaitFor([&] { return server.ClosedStalls() == 1; }));
  host().Step(3);
  EXPECT_EQ(o.calls, 1);
}

TEST_F(HttpClientTest, NoTimeOutWaitsAsLongAsTheTransferTakes) {
  HttpResponder server;
  server.Route("/stall", HttpRoute::Stall());
  Outcome o;
  // A time-out of 0 means no limit, so even a jump of 100000 leaves the item queued and
  // unreported.
  ASSERT_EQ(client()->reqHttpGet(server.Url("/stall"), 0, o.Callback()), 0);
  host().AdvanceClock(100000);
  host().Step(10);
  EXPECT_EQ(o.calls, 0);
  EXPECT_EQ(client()->QueuedCount(), 1u);
}

// Transfers run side by side, but their results are handed out one per frame, in the order of the
// requests. All three are complete before the first frame, so any delay seen here comes from the
// queue.
TEST_F(HttpClientTest, OneCompletionPerFrameInQueueOrder) {
  HttpResponder server;
  server.Route("/a", HttpRoute::Body("A"));
  WriteFile(persistent() + "/b.txt", "B");
  // The jar address used below is resolved to this file in the package folder.
  WriteFile(package() + "/assets/c.txt", "C");
  std::vector<std::string> log;
  // Entries read name:result:text, with 1 for success and 2 for failure, so "a:1:A" is a
  // successful request.
  auto record = [&](std::string name) {
    return [&log, name](HttpResult r, const std::string& text) {
      log.push_back(name + ":" + std::to_string(static_cast<int>(r)) + ":" + text);
    };
  };
  // The item is created here, and not by the client, so that the test can watch its transfer.
  auto a = std::make_shared<ZvLib::HttpItem>();
  a->SetUrl(server.Url("/a"));
  ASSERT_EQ(client()->reqHttpGet(a, 1000, record("a")), 0);
  ASSERT_EQ(client()->reqHttpGet("file:///" + persistent() + "/b.txt", 1000, record("b")), 0);
  ASSERT_EQ(client()->reqHttpGet("jar:file:///data/app/x.apk!/assets/c.txt", 1000, record("c")), 0);
  // Every transfer is done before the first poll.
  ASSERT_TRUE(PumpUntil([&] { return a->webRequest() && a->webRequest()->isDone(); }));

  host().Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:1:A"}));
  host().Step();
  ASSERT_EQ(log, (std::vector<std::string>{"a:1:A", "b:1:B"}));
  // A request queued by a callback is first polled on the next frame.
  ASSERT_EQ(client()->reqHttpGet("file:///" + persistent() + "/b.txt", 1000,
                                 [&](HttpResult r, const std::string& t) { log.push_back("d:" + t); }),
            0);
  // The new request waits behind c, although its file is ready at once.
  host().Step();
  EXPECT_EQ(log.back(), "c:1:C");
  host().Step();
  EXPECT_EQ(log.back(), "d:B");
  // With nothing left the manager's object goes to sleep, and the next request wakes it.
  host().Step();
  EXPECT_FALSE(client()->gameObject()->activeSelf());
  // A missing file is not refused up front: the call returns 0 and the failure arrives with the
  // next frame.
  ASSERT_EQ(client()->reqHttpGet("file:///" + persistent() + "/missing", 1000, record("e")), 0);
  EXPECT_TRUE(client()->gameObject()->activeSelf());
  host().Step();
  EXPECT_EQ(log.back().rfind("e:2:", 0), 0u) << log.back();
}

TEST_F(HttpClientTest, CallbackExceptionIsLoggedAndNotReportedAgain) {
  WriteFile(persistent() + "/x.txt", "x");
  int calls = 0;
  engine::Console::Capture capture;
  ASSERT_EQ(client()->reqHttpGet("file:///" + persistent() + "/x.txt", 10,
                                 [&](HttpResult, const std::string&) {
                                   ++calls;
                                   throw std::runtime_error("boom in callback");
                                 }),
            0);
  // The item must leave the queue even though its callback throws, or these frames would call it
  // again.
  host().Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains(engine::LogKind::Error, "boom in callback"));
}

TEST_F(HttpClientTest, ProgressOnEveryPollAndParamHandedBack) {
  HttpResponder server;
  // The delay spreads the transfer over several frames, so progress is reported before the
  // finishing poll.
  server.Route("/p", HttpRoute::Body(std::string(1000, 'p')).Delay(std::chrono::milliseconds(30)));
  auto item = std::make_shared<ZvLib::HttpItem>();
  item->SetUrl(server.Url("/p"));
  std::vector<float> progress;
  item->OnProgressCallback = [&](float p) { progress.push_back(p); };
  Outcome o;
  ASSERT_EQ(client()->reqHttpGet(item, 1000, o.Callback()), 0);
  ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
  ASSERT_GE(progress.size(), 2u);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);  // also on the finishing poll
  EXPECT_EQ(o.text.size(), 1000u);

  std::vector<std::string> log;
  // The parameter comes back as std::any, and the cast must name the stored type exactly: 42 is an
  // int, and another type would throw.
  ASSERT_EQ(client()->reqHttpGetWithParam(
                server.Url("/p"), 1000,
                [&](HttpResult r, const std::string& t, const std::any& param) {
                  log.push_back(std::to_string(std::any_cast<int>(param)) + ":" + std::to_string(t.size()));
                },
                42),
            0);
  ASSERT_TRUE(StepUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (std::vector<std::string>{"42:1000"}));
}

TEST_F(HttpClientTest, PostThroughTheManager) {
  HttpResponder server;
  server.Route("/post", HttpRoute::Body("posted"));
  Outcome o;
  engine::HeaderMap headers{{"X-A", "1"}};
  ASSERT_EQ(client()->reqHttpPost(server.Url("/post"), 1000, std::vector<std::uint8_t>{'h', 'i'}, &headers,
                                  o.Callback()),
            0);
  ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
  EXPECT_EQ(o.result, HttpResult::Succ);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, "hi");
  // The responder keeps header names in lower case, so "X-A" is looked up as "x-a".
  EXPECT_EQ(server.Requests()[0].headers.at("x-a"), "1");
}

}  // namespace
