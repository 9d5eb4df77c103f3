// The host console: the sink for the system's log lines (error, warning, information).
// Thread-safe: lines may come from any thread. Tests capture lines with Console::Capture.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogKind { Info, Warning, Error };

struct ConsoleLine {
  LogKind kind;
  std::string text;
  std::string context;  // name of the object the line is linked to, or empty
};

class Console {
 public:
  // The developer-console switch: while off, nothing is written at all.
  static void SetEnabled(bool on);
  static bool Enabled();

  static void Log(LogKind kind, std::string_view text, const Object* context = nullptr);
  static void Info(std::string_view text, const Object* context = nullptr) { Log(LogKind::Info, text, context); }
  static void Warning(std::string_view text, const Object* context = nullptr) { Log(LogKind::Warning, text, context); }
  static void Error(std::string_view text, const Object* context = nullptr) { Log(LogKind::Error, text, context); }

  // Whether lines also go to stderr (on by default; tests that capture may switch it off).
  // Colour markup in a line ("<color=...>...</color>", as the rich text reads it) is shown as
  // terminal colours when stderr is a terminal and NO_COLOR is unset or empty; into a pipe or a
  // file it is written plain, the tags dropped and their text kept. Sinks get the line as logged.
  static void SetEcho(bool on);

  using Sink = std::function<void(const ConsoleLine&)>;
  // Adds a sink; returns an id for RemoveSink. Sinks are called under the console's lock,
  // so a sink must not log.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Records every line written while it lives.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<ConsoleLine> Lines() const;
    bool Contains(std::string_view needle) const;
    bool Contains(LogKind kind, std::string_view needle) const;
    void Clear();

   private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<ConsoleLine> lines_;
  };
};

}  // namespace engine
