#include "engine/core/Console.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "engine/core/ConsoleContext.h"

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

void Console::Log(LogKind kind, std::string_view text, const Object* context) {
  if (!g_enabled) return;
  ConsoleLine line{kind, std::string(text), ConsoleContextName(context)};
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (g_echo) {
    const char* tag = kind == LogKind::Error ? "E" : kind == LogKind::Warning ? "W" : "I";
    if (line.context.empty()) {
      std::fprintf(stderr, "[%s] %s\n", tag, line.text.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s (%s)\n", tag, line.text.c_str(), line.context.c_str());
    }
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

int Console::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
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
