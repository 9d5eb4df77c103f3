/*
 * Checks the static holder through which callers reach a service by its interface. A service is
 * either registered as an instance or supplied by a pair of functions, one that may create it and
 * one that only looks. Get and Call warn when nothing is there, while Peek and Existing stay
 * silent, and the tests count those warnings in captured console output.
 */
#include "framework/ServiceSource.h"

#include <gtest/gtest.h>

#include "engine/core/Console.h"

namespace {

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual void greet() = 0;
};

struct Greeter : IGreeter {
  int greets = 0;
  void greet() override { ++greets; }
};

using Source = ZvLib::ServiceSource<IGreeter>;

// Counts only warnings that name this interface, so unrelated console output cannot disturb the
// result.
int Warnings(const engine::Console::Capture& cap) {
  int n = 0;
  for (const auto& line : cap.Lines())
    n += line.kind == engine::LogKind::Warning && line.text.find("IGreeter") != std::string::npos &&
         line.text.find("before it was registered") != std::string::npos;
  return n;
}

class ServiceSourceTest : public ::testing::Test {
 protected:
  // The source is static, so it is emptied on both sides of each test.
  void SetUp() override { Source::Set({}); }
  void TearDown() override { Source::Set({}); }
};

TEST_F(ServiceSourceTest, AMissingServiceWarnsOnceAndCallsReportNothingDone) {
  engine::Console::Capture cap;
  EXPECT_EQ(Source::Get(), nullptr);
  EXPECT_FALSE(Source::Call([](IGreeter& g) { g.greet(); }));
  EXPECT_EQ(Source::Existing(), nullptr);
  // Get and Call both found nothing, yet together they give one warning.
  EXPECT_EQ(Warnings(cap), 1);
  // Peek is for callers where absence is normal: no warning.
  EXPECT_EQ(Source::Peek(), nullptr);
  EXPECT_EQ(Warnings(cap), 1);

  // Registering and removing again arms the warning once more.
  Greeter g;
  Source::Register(&g);
  EXPECT_TRUE(Source::Call([](IGreeter& s) { s.greet(); }));
  EXPECT_EQ(g.greets, 1);
  Source::Register(nullptr);
  EXPECT_EQ(Source::Get(), nullptr);
  EXPECT_EQ(Warnings(cap), 2);
}

TEST_F(ServiceSourceTest, LaterRegistrationReplacesAndUnregisterRemovesOnlyItsOwn) {
  Greeter first, second;
  Source::Register(&first);
  Source::Register(&second);
  EXPECT_EQ(Source::Get(), &second);
  // The first greeter was already replaced, so removing it must leave the second in place.
  Source::Unregister(&first);
  EXPECT_EQ(Source::Get(), &second);
  Source::Unregister(&second);
  EXPECT_FALSE(Source::IsRegistered());
}

TEST_F(ServiceSourceTest, ExistingAsksWithoutCreatingAndWithoutWarning) {
  Greeter live;
  bool created = false;
  // The first function creates on demand and the second only reports, so Existing gives null until
  // Get has run.
  Source::Set([&]() -> IGreeter* { return created = true, &live; },
              [&]() -> IGreeter* { return created ? &live : nullptr; });
  engine::Console::Capture cap;
  EXPECT_EQ(Source::Existing(), nullptr);
  EXPECT_EQ(Source::Get(), &live);
  EXPECT_EQ(Source::Existing(), &live);
  EXPECT_EQ(Warnings(cap), 0);
}

}  // namespace
