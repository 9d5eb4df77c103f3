// Every language key the client asks for has a text in every shipped language: a missing text
// shows the player its key number. The keys come from three places: a scan of the source tree
// for the language lookups (below), the configuration tables' columns those lookups read, and,
// for the error tables whose keys are computed, the keys the error texts ask for at run time.
// The templates' keyed labels have their own walk (tests/templates).
//
// The scan: a lookup is a call of getString or getValue, or of a function that hands one of its
// integer parameters on to a lookup (NotifyBox::ShowText, a panel's Toast, ...). The key argument
// of each lookup is followed back to numbers: a literal, a constexpr constant (or array of them)
// by its name, either branch of a ?:, a local variable through what is assigned to it, a call
// through the values its function returns. Anything else (arithmetic, data from the server) is
// not followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../config/TempPackage.h"
#include "app/hall/BankWindow.h"
#include "app/hall/MailWindow.h"
#include "config/ErrorCodeManager.h"
#include "config/LanguageManager.h"
#include "engine/core/Console.h"
#include "engine/io/Paths.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

nlohmann::json ReadJson(const fs::path& path) {
  return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

// ---- The shipped languages ----------------------------------------------------------------

struct Language {
  std::string file;
  std::map<int, std::string> texts;
};

std::vector<Language> ShippedLanguages() {
  const fs::path dir = fs::path(FISH_ASSETS_DIR) / "Json/Language";
  std::vector<Language> out;
  for (const auto& item : ReadJson(dir / "LanConfig.json")) {
    Language lang{item.value("filename", ""), {}};
    for (const auto& row : ReadJson(dir / (lang.file + ".json")))
      if (row.is_array() && row.size() >= 2 && row[0].is_number_integer() && row[1].is_string())
        lang.texts[row[0].get<int>()] = row[1].get<std::string>();
    out.push_back(std::move(lang));
  }
  return out;
}

// ---- The source scan ----------------------------------------------------------------------

bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The code with comments removed and every string or character literal emptied, so that neither
// can look like code; offsets are not kept.
std::string Blank(const std::string& t) {
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    if (t.compare(i, 2, "//") == 0) {
      i = t.find('\n', i);
      if (i == std::string::npos) break;
    } else if (t.compare(i, 2, "/*") == 0) {
      const auto end = t.find("*/", i + 2);
      i = end == std::string::npos ? t.size() : end + 2;
    } else if (t[i] == '"' && i > 0 && t[i - 1] == 'R') {
      const auto open = t.find('(', i);
      const std::string close = ")" + t.substr(i + 1, open - i - 1) + "\"";
      const auto end = t.find(close, open);
      out += "\"\"";
      i = end == std::string::npos ? t.size() : end + close.size();
    } else if (t[i] == '"' ||
               (t[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(t[i - 1]))))) {
      const char quote = t[i];
      std::size_t j = i + 1;
      while (j < t.size() && t[j] != quote) j += t[j] == '\\' ? 2 : 1;
      out += quote;
      out += quote;
      i = j + 1;
    } else {
      out += t[i++];
    }
  }
  return out;
}

// The offset of the bracket closing the one at `open`, npos when unbalanced.
std::size_t Closing(const std::string& t, std::size_t open) {
  int depth = 0;
  for (std::size_t j = open; j < t.size(); ++j) {
    if (t[j] == '(' || t[j] == '[' || t[j] == '{') ++depth;
    if (t[j] == ')' || t[j] == ']' || t[j] == '}')
      if (--depth == 0) return j;
  }
  return std::string::npos;
}

// Splits at the commas outside brackets (and outside angle brackets for parameter lists).
std::vector<std::string> SplitTop(const std::string& s, bool angles) {
  std::vector<std::string> parts;
  std::string cur;
  int depth = 0;
  for (char c : s) {
    if (c == '(' || c == '[' || c == '{' || (angles && c == '<')) ++depth;
    if (c == ')' || c == ']' || c == '}' || (angles && c == '>')) --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!Trim(cur).empty()) parts.push_back(Trim(cur));
  return parts;
}

struct Call {
  std::string name;
  std::vector<std::string> args;
  std::size_t file;
  std::size_t at;
};
struct Definition {
  std::string name;
  std::vector<std::string> params;
  std::size_t file;
  std::size_t bodyBegin, bodyEnd;
};

class SourceScan {
 public:
  explicit SourceScan(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      paths_.push_back(fs::relative(entry.path(), root).string());
      texts_.push_back(Blank(ReadFile(entry.path())));
    }
    for (std::size_t f = 0; f < texts_.size(); ++f) {
      callsByFile_[f];
      ReadCalls(f);
      ReadConstants(f);
    }
    FindKeyTakers();
  }

  // Each key the lookups ask for, with the files it was found through.
  std::map<int, std::set<std::string>> Keys(const std::map<std::string, std::vector<int>>& columns) const {
    std::map<int, std::set<std::string>> keys;
    for (const Call& call : calls_) {
      auto taker = takers_.find(call.name);
      if (taker == takers_.end()) continue;
      for (std::size_t pos : taker->second) {
        if (pos >= call.args.size()) continue;
        for (const auto& [value, file] : Resolve(call.args[pos], call.file, 0))
          keys[value].insert(paths_[file]);
        // A row's keyed column read inside the lookup: every row's value is asked for.
        static const std::regex accessor(R"((?:->|\.)\s*([A-Za-z_]\w*)\s*\(\s*\))");
        for (std::sregex_iterator m(call.args[pos].begin(), call.args[pos].end(), accessor), end; m != end;
             ++m)
          if (auto col = columns.find((*m)[1].str()); col != columns.end())
            for (int value : col->second)
              keys[value].insert(paths_[call.file] + " (table column " + col->first + ")");
      }
    }
    return keys;
  }

  // Each text the code formats: a call of FormatText or Format whose format is a lookup, with
  // the key of that lookup and the number of arguments the call passes after the format.
  struct Formatted {
    int key;
    std::size_t arguments;
    std::string file;
  };
  std::vector<Formatted> FormattedTexts() const {
    std::vector<Formatted> out;
    static const std::regex lookup(R"(^(?:[A-Za-z_]\w*\s*::\s*)*([A-Za-z_]\w*)\s*\()");
    for (const Call& call : calls_) {
      if ((call.name != "FormatText" && call.name != "Format") || call.args.empty()) continue;
      const std::string& format = call.args[0];
      std::smatch m;
      if (!std::regex_search(format, m, lookup) || Closing(format, m.length(0) - 1) != format.size() - 1) continue;
      auto taker = takers_.find(m[1].str());
      if (taker == takers_.end()) continue;
      const std::vector<std::string> inner =
          SplitTop(format.substr(m.length(0), format.size() - m.length(0) - 1), false);
      for (std::size_t pos : taker->second) {
        if (pos >= inner.size()) continue;
        for (const auto& found : Resolve(inner[pos], call.file, 0))
          out.push_back({found.first, call.args.size() - 1, paths_[call.file]});
      }
    }
    return out;
  }

 private:
  using Found = std::vector<std::pair<int, std::size_t>>;

  void ReadCalls(std::size_t f) {
    static const std::set<std::string> keywords = {"if",     "for",    "while",       "switch",   "return",
                                                   "sizeof", "catch",  "static_cast", "decltype", "alignof",
                                                   "new",    "delete", "co_await",    "co_return"};
    const std::string& t = texts_[f];
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!IsWord(t[i]) || (i > 0 && IsWord(t[i - 1])) || std::isdigit(static_cast<unsigned char>(t[i])))
        continue;
      std::size_t j = i;
      while (j < t.size() && IsWord(t[j])) ++j;
      const std::string name = t.substr(i, j - i);
      std::size_t open = j;
      while (open < t.size() && std::isspace(static_cast<unsigned char>(t[open]))) ++open;
      if (open >= t.size() || t[open] != '(' || keywords.count(name)) {
        i = j - 1;
        continue;
      }
      const std::size_t close = Closing(t, open);
      if (close == std::string::npos) break;
      const std::string inner = t.substr(open + 1, close - open - 1);
      callsByFile_[f].push_back(calls_.size());
      calls_.push_back({name, SplitTop(inner, false), f, i});
      // A body after the parameter list (and its qualifiers) makes it a definition.
      std::size_t brace = close + 1;
      for (;;) {
        while (brace < t.size() && std::isspace(static_cast<unsigned char>(t[brace]))) ++brace;
        std::size_t word = brace;
        while (word < t.size() && IsWord(t[word])) ++word;
        const std::string q = t.substr(brace, word - brace);
        if (q != "const" && q != "override" && q != "noexcept" && q != "final" && q != "mutable") break;
        brace = word;
      }
      if (brace < t.size() && t[brace] == '{') {
        const std::size_t end = Closing(t, brace);
        if (end != std::string::npos) {
          defsByName_[name].push_back(defs_.size());
          defs_.push_back({name, SplitTop(inner, true), f, brace, end});
        }
      }
      i = j - 1;
    }
  }

  void ReadConstants(std::size_t f) {
    static const std::regex decl(
        R"(^constexpr\s+(?:static\s+)?(?:const\s+)?(?:std::)?(?:u?int\d*_t|int|unsigned|long)\s+([A-Za-z_]\w*)\s*(?:\[\s*\d*\s*\])?\s*=\s*(\{[^{}]*\}|\d+)\s*;)");
    static const std::regex number(R"(\b\d+\b)");
    const std::string& t = texts_[f];
    for (std::size_t at = t.find("constexpr"); at != std::string::npos; at = t.find("constexpr", at + 9)) {
      const std::string decl_text = t.substr(at, t.find(';', at) - at + 1);
      std::smatch m;
      if (!std::regex_search(decl_text, m, decl)) continue;
      std::vector<int> values;
      const std::string init = m[2].str();
      for (std::sregex_iterator n(init.begin(), init.end(), number), end; n != end; ++n)
        values.push_back(std::stoi(n->str()));
      constants_[m[1].str()].push_back({f, values});
    }
  }

  // A function is a lookup when its body hands one of its integer parameters to a lookup.
  void FindKeyTakers() {
    static const std::regex integer(
        R"(^(?:const\s+)?(?:std::)?(?:u?int\d*_t|int|unsigned|long)\s+([A-Za-z_]\w*)(?:\s*=.*)?$)");
    takers_ = {{"getString", {0}}, {"getValue", {0}}};
    for (bool grew = true; grew;) {
      grew = false;
      for (const Definition& def : defs_) {
        for (std::size_t i = 0; i < def.params.size(); ++i) {
          std::smatch m;
          if (takers_[def.name].count(i) || !std::regex_match(def.params[i], m, integer)) continue;
          const std::string param = m[1].str();
          for (std::size_t index : callsByFile_.at(def.file)) {
            const Call& call = calls_[index];
            if (call.at <= def.bodyBegin) continue;
            if (call.at >= def.bodyEnd) break;
            auto taker = takers_.find(call.name);
            if (taker == takers_.end()) continue;
            const bool handsOn =
                std::any_of(taker->second.begin(), taker->second.end(), [&](std::size_t pos) {
                  return pos < call.args.size() && StripCast(call.args[pos]) == param;
                });
            if (handsOn) {
              takers_[def.name].insert(i);
              grew = true;
              break;
            }
          }
        }
      }
    }
    for (auto it = takers_.begin(); it != takers_.end();)
      it = it->second.empty() ? takers_.erase(it) : std::next(it);
  }

  // "static_cast<T>(x)" as "x".
  static std::string StripCast(std::string e) {
    e = Trim(e);
    if (e.rfind("static_cast", 0) != 0) return e;
    const std::size_t close = e.find('>');
    const std::size_t open = close == std::string::npos ? close : e.find('(', close);
    if (open == std::string::npos || Closing(e, open) != e.size() - 1) return e;
    return Trim(e.substr(open + 1, e.size() - open - 2));
  }

  // The expression after an '=' at `at`, up to the end of its statement or its enclosing bracket.
  static std::string RightHandSide(const std::string& t, std::size_t at) {
    int depth = 0;
    std::size_t j = at;
    for (; j < t.size(); ++j) {
      const char c = t[j];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      }
      if ((c == ';' || c == ',') && depth == 0) break;
    }
    return t.substr(at, j - at);
  }

  Found Resolve(const std::string& expr, std::size_t file, int depth) const {
    // A key is a short expression; a long one (a lambda, a whole statement) is not followed.
    if (depth > 4 || expr.size() > 200) return {};
    std::string e = StripCast(expr);
    while (!e.empty() && e.front() == '(' && Closing(e, 0) == e.size() - 1)
      e = Trim(e.substr(1, e.size() - 2));
    if (e.empty()) return {};
    if (std::all_of(e.begin(), e.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      const long long v = std::stoll(e);
      return v > 0 && v <= INT32_MAX ? Found{{static_cast<int>(v), file}} : Found{};
    }
    // cond ? a : b
    int level = 0;
    std::size_t question = std::string::npos;
    for (std::size_t i = 0; i < e.size(); ++i) {
      const char c = e[i];
      if (c == '(' || c == '[' || c == '{') ++level;
      if (c == ')' || c == ']' || c == '}') --level;
      if (level != 0) continue;
      if (c == '?' && question == std::string::npos) question = i;
      if (c == ':' && question != std::string::npos && e[i - 1] != ':' &&
          (i + 1 == e.size() || e[i + 1] != ':')) {
        Found out = Resolve(e.substr(question + 1, i - question - 1), file, depth + 1);
        const Found other = Resolve(e.substr(i + 1), file, depth + 1);
        out.insert(out.end(), other.begin(), other.end());
        return out;
      }
    }
    static const std::regex name(R"(^((?:[A-Za-z_]\w*\s*::\s*)*)([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?$)");
    static const std::regex call(R"(^((?:[A-Za-z_]\w*\s*::\s*)*)([A-Za-z_]\w*)\s*\()");
    std::smatch m;
    if (std::regex_match(e, m, name)) {
      const std::string last = m[2].str();
      if (auto c = constants_.find(last); c != constants_.end()) return ConstantValues(c->second, file);
      if (m[1].length() > 0) return {};
      // A local variable: whatever this file assigns to a name like it.
      Found out;
      const std::string& t = texts_[file];
      for (std::size_t at = t.find(last); at != std::string::npos; at = t.find(last, at + 1)) {
        if ((at > 0 && IsWord(t[at - 1])) || (at + last.size() < t.size() && IsWord(t[at + last.size()])))
          continue;
        std::size_t eq = at + last.size();
        while (eq < t.size() && std::isspace(static_cast<unsigned char>(t[eq]))) ++eq;
        if (eq + 1 >= t.size() || t[eq] != '=' || t[eq + 1] == '=') continue;
        const Found more = Resolve(RightHandSide(t, eq + 1), file, depth + 1);
        out.insert(out.end(), more.begin(), more.end());
      }
      return out;
    }
    if (std::regex_search(e, m, call) && Closing(e, m.length(0) - 1) == e.size() - 1) {
      // A call: what its function returns.
      Found out;
      auto named = defsByName_.find(m[2].str());
      if (named == defsByName_.end()) return out;
      for (std::size_t index : named->second) {
        const Definition& def = defs_[index];
        const std::string body = texts_[def.file].substr(def.bodyBegin, def.bodyEnd - def.bodyBegin);
        static const std::regex ret(R"(\breturn\s+([^;]*);)");
        for (std::sregex_iterator r(body.begin(), body.end(), ret), end; r != end; ++r) {
          const Found more = Resolve((*r)[1].str(), def.file, depth + 1);
          out.insert(out.end(), more.begin(), more.end());
        }
      }
      return out;
    }
    return {};
  }

  // The values of a constant by its name: those of the same source pair (x.h / x.cpp) when it
  // defines one of that name, else every definition's.
  Found ConstantValues(const std::vector<std::pair<std::size_t, std::vector<int>>>& defs,
                       std::size_t file) const {
    auto stem = [this](std::size_t f) { return fs::path(paths_[f]).replace_extension().string(); };
    Found same, all;
    for (const auto& [f, values] : defs)
      for (int v : values) {
        if (v <= 0) continue;
        all.push_back({v, f});
        if (stem(f) == stem(file)) same.push_back({v, f});
      }
    return same.empty() ? all : same;
  }

  std::vector<std::string> paths_;
  std::vector<std::string> texts_;
  std::vector<Call> calls_;
  std::map<std::size_t, std::vector<std::size_t>> callsByFile_;  // in the order of the text
  std::vector<Definition> defs_;
  std::map<std::string, std::vector<std::size_t>> defsByName_;
  std::map<std::string, std::vector<std::pair<std::size_t, std::vector<int>>>> constants_;
  std::map<std::string, std::set<std::size_t>> takers_;
};

// The columns of the configuration tables with the integer values of their rows.
std::map<std::string, std::vector<int>> TableColumns() {
  std::map<std::string, std::vector<int>> columns;
  for (const auto& entry : fs::directory_iterator(fs::path(FISH_ASSETS_DIR) / "Json")) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json rows = ReadJson(entry.path());
    if (!rows.is_array()) continue;
    for (const auto& row : rows) {
      if (!row.is_object()) continue;
      for (const auto& [column, value] : row.items()) {
        std::vector<int>& values = columns[column];
        if (value.is_number_integer()) values.push_back(value.get<int>());
        if (value.is_string() && !value.get<std::string>().empty() &&
            value.get<std::string>().find_first_not_of("0123456789") == std::string::npos)
          values.push_back(std::stoi(value.get<std::string>()));
      }
    }
  }
  return columns;
}

std::string Missing(const std::map<int, std::set<std::string>>& keys,
                    const std::vector<Language>& languages) {
  std::string faults;
  for (const auto& [key, where] : keys)
    for (const Language& lang : languages) {
      auto it = lang.texts.find(key);
      if (it != lang.texts.end() && !it->second.empty()) continue;
      faults += "key " + std::to_string(key) + " has no " + lang.file + " text (asked in";
      for (const std::string& w : where) faults += " " + w;
      faults += ")\n";
    }
  return faults;
}

TEST(LanguageCoverage, EveryKeyTheCodeOrATableAsksForHasATextInEveryLanguage) {
  const std::vector<Language> languages = ShippedLanguages();
  ASSERT_GE(languages.size(), 2u);
  const auto columns = TableColumns();
  const std::map<int, std::set<std::string>> keys =
      SourceScan(fs::path(FISH_SOURCE_DIR) / "src").Keys(columns);
  // The scan follows each kind of path: a check's result handed to a toast through a local, a
  // choice between two keys, a constant of another class, a table column.
  ASSERT_FALSE(columns.at("ROOM_NAME_KEY").empty());
  for (int reached : {BankGivePanel::kNoAmount, BankGivePanel::kNoNick, MailInfoPanel::kClaimText,
                      ZvLib::LanguageKeyDefine::Confirm, columns.at("ROOM_NAME_KEY").front()})
    EXPECT_TRUE(keys.count(reached)) << "the scan missed key " << reached;
  const std::string faults = Missing(keys, languages);
  EXPECT_TRUE(faults.empty()) << faults;
}

// The indexes of a text's placeholders ("{0}", "{1:N0}", "{0,5}"); doubled braces are literal.
std::set<std::size_t> Placeholders(const std::string& text) {
  std::string plain = std::regex_replace(text, std::regex(R"(\{\{|\}\})"), "");
  static const std::regex placeholder(R"(\{(\d+)(?:[,:][^{}]*)?\})");
  std::set<std::size_t> out;
  for (std::sregex_iterator m(plain.begin(), plain.end(), placeholder), end; m != end; ++m)
    out.insert(std::stoul((*m)[1].str()));
  return out;
}

// A text the code formats has a place for every value the code passes and none beyond them (the
// player would read "{1}"); a text with a place is formatted somewhere. Both in every language.
TEST(LanguageCoverage, EveryFormattedTextHasAPlaceForEachValueTheCodePasses) {
  const std::vector<Language> languages = ShippedLanguages();
  const auto formatted = SourceScan(fs::path(FISH_SOURCE_DIR) / "src").FormattedTexts();
  // The scan finds a format through a lookup function, a constant of the same file and an
  // element of a constant array.
  std::set<int> keys;
  for (const auto& f : formatted) keys.insert(f.key);
  for (int reached : {ErrorCodeDefine::kDefaultMsgKey, 171030000, 200428006})
    EXPECT_TRUE(keys.count(reached)) << "the scan missed the format of key " << reached;
  std::string faults;
  for (const auto& f : formatted) {
    std::set<std::size_t> wanted;
    for (std::size_t i = 0; i < f.arguments; ++i) wanted.insert(i);
    for (const Language& lang : languages) {
      auto it = lang.texts.find(f.key);
      if (it == lang.texts.end() || Placeholders(it->second) == wanted) continue;
      faults += lang.file + " key " + std::to_string(f.key) + " \"" + it->second + "\" is formatted with " +
                std::to_string(f.arguments) + " values in " + f.file + "\n";
    }
  }
  for (const Language& lang : languages)
    for (const auto& [key, text] : lang.texts)
      if (!Placeholders(text).empty() && !keys.count(key))
        faults += lang.file + " key " + std::to_string(key) + " \"" + text + "\" has a place nothing fills\n";
  EXPECT_TRUE(faults.empty()) << faults;
}

// A text that serves several places says what is true in each of them, and a failure's text
// gives the failure's own reason: each case names the places of a key, words that would be wrong
// in one of them and the key of a word its text must hold, in every language.
TEST(LanguageCoverage, ATextFitsEveryPlaceItServesAndAFailureGivesItsReason) {
  struct Case {
    int key;
    const char* places;
    std::vector<std::string> wrong;  // in lower case, of either language
    int needs;                       // a key whose text (in the same language) the text holds; 0: none
  };
  const Case cases[] = {
      {130469, "the default news of the hall's strip and of the room's", {"hall", "room", "大厅", "房间"}, 0},
      {130072, "an account change the server refused for want of diamonds", {"later", "稍后"}, 122009},
      {130359, "a payment order refused by the order server, answered unreadably, or not answered",
       {"answer", "响应"}, 0},
      {130273, "a login refused and a connection closed by the server, with their codes", {"request", "请求"}, 0},
      {180419006, "a login that did not finish and an update check that failed to connect or finish",
       {"in time", "超时"}, 0},
      {190610002, "a login refused for the account (with the button that switches account)", {}, 310029},
      {160006, "a login refused while the game is off the shelf", {"item", "商品"}, 0},
      {150616, "a payment refused for too many accounts", {"player", "玩家"}, 310029},
  };
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (const Language& lang : ShippedLanguages())
    for (const Case& c : cases) {
      SCOPED_TRACE(lang.file + " key " + std::to_string(c.key) + " (" + c.places + ")");
      ASSERT_TRUE(lang.texts.count(c.key));
      const std::string text = lower(lang.texts.at(c.key));
      for (const std::string& word : c.wrong) EXPECT_EQ(text.find(word), std::string::npos) << "\"" << text << "\"";
      if (c.needs) {
        ASSERT_TRUE(lang.texts.count(c.needs));
        EXPECT_NE(text.find(lower(lang.texts.at(c.needs))), std::string::npos) << "\"" << text << "\"";
      }
    }
}

// The error tables compute some of their keys: the keys are those the error texts ask for while
// a language without texts is loaded, each of which says so on the console.
TEST(LanguageCoverage, EveryErrorTextHasATextInEveryLanguage) {
  std::map<int, std::set<std::string>> keys;
  {
    fishtest::TempPackage probe;
    probe.Write("Json/Language/LanConfig.json", R"([{"type":0,"name":"probe","filename":"probe"}])");
    probe.Write("Json/Language/probe.json", "[]");
    auto* lang = static_cast<ZvLib::LanguageManager*>(ZvLib::LanguageManager::Instance());
    lang->Clear();
    ASSERT_TRUE(lang->InitLanguageList());
    lang->SwitchLanguage(lang->GetLanguageItemByType(0));
    engine::Console::Capture capture;
    ErrorCodeDefine::init();
    const std::string marker = "cant find Language key:";
    for (const auto& line : capture.Lines())
      if (auto at = line.text.find(marker); at != std::string::npos)
        keys[std::stoi(line.text.substr(at + marker.size()))].insert("the error tables");
    ZvLib::ErrorCodeManager::Instance()->Release();
    lang->Clear();
  }
  ASSERT_TRUE(keys.count(ErrorCodeDefine::kDefaultMsgKey));
  const std::string faults = Missing(keys, ShippedLanguages());
  EXPECT_TRUE(faults.empty()) << faults;
}

}  // namespace
