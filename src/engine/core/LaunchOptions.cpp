/*
 * Reads the arguments in one pass from left to right and stops at the first error, returning the
 * message beside the options set so far. A repeated option overwrites its earlier value. The
 * program's own name must not be in the list, as it would be refused as unknown.
 */
#include "engine/core/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The whole text must be used up: "12x" stops at the x, and empty text or a number too big for int
// gives an error code.
bool ParseInt(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

bool ParseDouble(const std::string& text, double& out) {
  // On empty text strtod leaves end at the start, which is also the text's end, so the test below
  // would pass.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

const char* LaunchUsage() {
  return "usage: fishclient [--headless] [--package DIR] [--data DIR] [--frames N | --seconds S]";
}

LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParse r;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=', so --data=a=b gives the value a=b.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto value = [&](std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        r.error = name + " needs a value";
        return false;
      }
      // Moving i on keeps the loop from reading the value as an option. Whatever follows is taken,
      // so "--data --headless" names a folder.
      out = args[++i];
      return true;
    };
    std::string v;
    if (name == "--headless" && !inlineValue) {
      r.options.headless = true;
    } else if ((name == "--help" || name == "-h") && !inlineValue) {
      r.options.help = true;
    } else if (name == "--package" || name == "--data") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = name + " needs a folder";
        return r;
      }
      (name == "--package" ? r.options.packageDir : r.options.dataDir) = v;
    } else if (name == "--frames") {
      if (!value(v)) return r;
      int n = 0;
      if (!ParseInt(v, n) || n < 1) {
        r.error = "--frames needs a whole number of at least 1, not '" + v + "'";
        return r;
      }
      r.options.frames = n;
    } else if (name == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!ParseDouble(v, s) || s <= 0) {
        r.error = "--seconds needs a number above 0, not '" + v + "'";
        return r;
      }
      r.options.seconds = s;
    } else {
      // Quotes args[i], since name has lost any "=value" part by now.
      r.error = "unknown option '" + args[i] + "'";
      return r;
    }
  }
  return r;
}

}  // namespace engine
