// The console's echo: colour markup as terminal colours on a terminal, plain into a pipe or a
// file (or with NO_COLOR), while sinks get each line as it was logged.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/ConsoleMarkup.h"

namespace {

using engine::Console;

// Each row is rendered twice, without and with colours. A reset ends all colour, so in the nested
// row the outer red is sent again after the inner blue closes: red x, reset, blue y, reset, red z.
// The alpha digits 80 have no effect, a tag left open is reset at the end of the text, and a pair
// with nothing between them sends no escape at all.
TEST(ConsoleMarkup, ColoursOnATerminalAndPlainElsewhere) {
  struct Case {
    const char* text;
    const char* plain;
    const char* coloured;
  };
  const Case cases[] = {
      {"no markup", "no markup", "no markup"},
      {"<color=green>net</color>", "net", "\x1b[38;2;0;128;0mnet\x1b[0m"},
      {"a <color=cyan>b</color> c", "a b c", "a \x1b[38;2;0;255;255mb\x1b[0m c"},
      {"<color=#FF000080>x<color=blue>y</color>z</color>", "xyz",
       "\x1b[38;2;255;0;0mx\x1b[0m\x1b[38;2;0;0;255my\x1b[0m\x1b[38;2;255;0;0mz\x1b[0m"},
      {"<color=green>open", "open", "\x1b[38;2;0;128;0mopen\x1b[0m"},
      // Not tags to the rich text, so not to the console either.
      {"<color=nocolour>a</color> 1 < 2 </color>", "<color=nocolour>a</color> 1 < 2 </color>",
       "<color=nocolour>a</color> 1 < 2 </color>"},
      {"<color=green></color>\xe4\xb8\xad", "\xe4\xb8\xad", "\xe4\xb8\xad"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::RenderConsoleMarkup(c.text, false), c.plain) << c.text;
    EXPECT_EQ(engine::RenderConsoleMarkup(c.text, true), c.coloured) << c.text;
  }
}

// Sets NO_COLOR for its lifetime (or unsets it), then restores what was there.
class NoColor {
 public:
  explicit NoColor(const char* value) {
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("NO_COLOR")) saved_ = old;
    if (value)
      ::setenv("NO_COLOR", value, 1);
    else
      ::unsetenv("NO_COLOR");
  }
  ~NoColor() {
    if (saved_)
      ::setenv("NO_COLOR", saved_->c_str(), 1);
    else
      ::unsetenv("NO_COLOR");
  }

 private:
  // Empty when the variable was unset, which is not the same as set to "": the destructor then
  // unsets it instead of writing a value.
  std::optional<std::string> saved_;
};

TEST(ConsoleMarkup, ColoursOnlyOnATerminalWithoutNoColor) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  // The follower end can be opened only after grantpt and unlockpt.
  const int follower = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(follower, 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  struct Case {
    const char* noColor;
    bool terminal, pipe;
  };
  // An empty NO_COLOR counts as unset, so only "1" turns the terminal's colours off.
  const Case cases[] = {{nullptr, true, false}, {"", true, false}, {"1", false, false}};
  for (const auto& c : cases) {
    NoColor env(c.noColor);
    EXPECT_EQ(engine::ConsoleStreamTakesColours(follower), c.terminal) << (c.noColor ? c.noColor : "unset");
    EXPECT_EQ(engine::ConsoleStreamTakesColours(pipeFds[1]), c.pipe) << (c.noColor ? c.noColor : "unset");
  }
  for (int fd : {follower, terminal, pipeFds[0], pipeFds[1]}) ::close(fd);
}

TEST(ConsoleMarkup, ThePipedEchoIsPlainAndSinksKeepTheMarkup) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Text already buffered must leave before the descriptor is redirected, or it would land in the
  // pipe.
  std::fflush(stderr);
  const int savedErr = ::dup(STDERR_FILENO);
  ::dup2(pipeFds[1], STDERR_FILENO);
  Console::Capture cap;
  Console::SetEcho(true);
  Console::Info("<color=cyan>hall ready</color>");
  // Flushed while descriptor 2 still leads to the pipe.
  std::fflush(stderr);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedErr);
  ::close(pipeFds[1]);
  std::string echoed;
  char buf[256];
  // read returns 0 only once no write end is open. That is why stderr is restored and pipeFds[1]
  // closed first; otherwise this loop would block.
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
    echoed.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  EXPECT_EQ(echoed, "[I] hall ready\n");
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].text, "<color=cyan>hall ready</color>");
}

}  // namespace
