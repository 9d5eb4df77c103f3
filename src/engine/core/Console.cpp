/*
 * Writes log lines to stderr and to registered sinks. Log builds a line, then under one lock
 * echoes it, with colour markup rendered by RenderConsoleMarkup, and passes the unrendered line to
 * the sinks. Capture is such a sink, storing lines under its own mutex. The lock order is console
 * first, capture second, so code holding a capture's mutex must not log.
 */
#include "engine/core/Console.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/ConsoleContext.h"
#include "engine/core/ConsoleMarkup.h"
#include "engine/ui/TextGenerator.h"

namespace engine {
namespace {

struct ConsoleState {
  std::mutex mutex;
  std::map<int, Console::Sink> sinks;
  int nextId = 1;
};

ConsoleState& State() {
  static ConsoleState* state = new ConsoleState();  // never destroyed: threads may log at exit
  return *state;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_echo{true};

}  // namespace

void Console::SetEnabled(bool on) { g_enabled = on; }
bool Console::Enabled() { return g_enabled; }
void Console::SetEcho(bool on) { g_echo = on; }

std::string RenderConsoleMarkup(std::string_view text, bool colours) {
  // Most lines carry no markup: they go out as they are, without the round trip through UTF-16.
  if (text.find("<color=") == std::string_view::npos) return std::string(text);
  const ui::RichText rt = ui::ParseRichText(ui::Utf8ToUtf16(text), true);
  std::u16string plain;
  std::string out;
  // -1 means no colour is open; a negative runOf marks a unit outside any colour.
  int run = -1;
  auto flush = [&] {
    out += ui::Utf16ToUtf8(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < rt.units.size(); ++i) {
    if (rt.isTag[i]) continue;
    if (colours && rt.runOf[i] != run) {
      // Text gathered so far belongs to the previous colour and must go out before the escape
      // codes. With only b in pure red, "abc" becomes a, the code 38;2;255;0;0, b, the reset, c.
      flush();
      if (run >= 0) out += "\x1b[0m";
      run = rt.runOf[i];
      if (run >= 0) {
        const Color& c = rt.runs[static_cast<std::size_t>(run)].color;
        // Clamped first, so 1.2 gives 255 and not an invalid code; 0.5 gives 127.5, rounded to
        // 128.
        auto channel = [](float v) { return std::to_string(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        out += "\x1b[38;2;" + channel(c.r) + ";" + channel(c.g) + ";" + channel(c.b) + "m";
      }
    }
    plain.push_back(rt.units[i]);
  }
  flush();
  // Closes a colour that runs to the end of the text, which would otherwise tint later terminal
  // output.
  if (run >= 0) out += "\x1b[0m";
  return out;
}

bool ConsoleStreamTakesColours(int fd) {
  const char* noColor = std::getenv("NO_COLOR");
  return ::isatty(fd) == 1 && (noColor == nullptr || *noColor == '\0');
}

void Console::Log(LogKind kind, std::string_view text, const Object* context) {
  if (!g_enabled) return;
  // Built before locking, so the object's name is fetched outside the console's lock.
  ConsoleLine line{kind, std::string(text), ConsoleContextName(context)};
  auto& s = State();
  // Held across echo and sinks, so lines from several threads do not mix and sinks see them in
  // stderr's order.
  std::lock_guard lock(s.mutex);
  if (g_echo) {
    const char* tag = kind == LogKind::Error ? "E" : kind == LogKind::Warning ? "W" : "I";
    // Asked per line: stderr may be redirected while the process runs.
    const std::string shown = RenderConsoleMarkup(line.text, ConsoleStreamTakesColours(STDERR_FILENO));
    if (line.context.empty()) {
      std::fprintf(stderr, "[%s] %s\n", tag, shown.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s (%s)\n", tag, shown.c_str(), line.context.c_str());
    }
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Console::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused, so a stale id cannot remove a newer sink; the map also runs
  // sinks in the order added.
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Console::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

Console::Capture::Capture() {
  id_ = Console::AddSink([this](const ConsoleLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

// Removal waits for the console's lock, so a Log on another thread has finished with this object
// before its members go.
Console::Capture::~Capture() { Console::RemoveSink(id_); }

std::vector<ConsoleLine> Console::Capture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool Console::Capture::Contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}

bool Console::Capture::Contains(LogKind kind, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.kind == kind && l.text.find(needle) != std::string::npos) return true;
  return false;
}

void Console::Capture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
