#include "framework/GlobalTool.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "engine/android/Activity.h"
#include "engine/core/Console.h"
#include "engine/device/Crypto.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "framework/ZvFormat.h"

namespace {

std::function<int()>& LanguageSource() {
  static std::function<int()> source;
  return source;
}

// Whole-text match; RE2's \d and \w are ASCII-only and its $ is the very end of the text.
bool Full(const RE2& re, std::string_view text) { return RE2::FullMatch(text, re); }
bool Partial(const RE2& re, std::string_view text) { return RE2::PartialMatch(text, re); }

}  // namespace

void GlobalTool::SetLanguageTypeSource(std::function<int()> source) { LanguageSource() = std::move(source); }

int GlobalTool::CurrentLanguageType() {
  const auto& source = LanguageSource();
  return source ? source() : 0;
}

std::string GlobalTool::formateMoney(std::int64_t money, int type) {
  switch (type) {
    case TypeWestern: return ZvLib::FormatText("{0:N0}", money);
    case TypeChinessForShort:
      return CurrentLanguageType() == 0 ? formateChinessForShort(money) : formateUSForShort(money);
    case TypeFloatW: return formateChinessForShortFloat(money);
    case TypeShortForServer: return formateChinessForShortFloatForServer(money);
    case TypeShortForThousand: return formateChinessForShortThousand(money);
    default: return "Undefine";
  }
}

std::string GlobalTool::formateChinessForShort(std::int64_t money) {
  if (money <= 9999) return std::to_string(money);
  return ZvLib::FormatText("{0}万", money / 10000);
}

std::string GlobalTool::formateUSForShort(std::int64_t money) {
  if (money <= 1000) return std::to_string(money);
  if (money <= 1000000) return ZvLib::FormatText("{0}K", money / 1000);
  if (money <= 1000000000) return ZvLib::FormatText("{0}M", money / 1000000);
  return ZvLib::FormatText("{0}B", money / 1000000000);
}

std::string GlobalTool::formateChinessForShortFloat(std::int64_t money) {
  if (money <= 9999) return std::to_string(money);
  float quotient = static_cast<float>(money) / 10000.0f;
  return ZvLib::FormatText("{0}万", quotient);
}

std::string GlobalTool::formateChinessForShortFloatForServer(std::int64_t money) {
  if (money <= 9999) return std::to_string(money);
  float quotient = static_cast<float>(money) / 10000.0f;
  // Three decimals, halves to even (the default rounding mode).
  double rounded = std::nearbyint(static_cast<double>(quotient) * 1000.0) / 1000.0;
  return ZvLib::FormatText("{0}万", rounded);
}

std::string GlobalTool::formateChinessForShortThousand(std::int64_t money) {
  if (money <= 999) return "x" + std::to_string(money);
  if (money <= 9999) return ZvLib::FormatText("x{0}千", money / 1000);
  return ZvLib::FormatText("x{0}万", money / 10000);
}

std::string GlobalTool::NumberChange(std::string_view num) {
  std::string sign;
  std::string_view number = num;
  size_t dash = num.find('-');
  if (dash != std::string_view::npos && num.find('-', dash + 1) == std::string_view::npos) {
    sign = "-";
    number = num.substr(dash + 1);
  }
  std::string fraction;
  std::string_view integer = number;
  size_t dot = number.find('.');
  if (dot != std::string_view::npos) {
    if (number.find('.', dot + 1) != std::string_view::npos) return "error";
    fraction = "." + std::string(number.substr(dot + 1));
    integer = number.substr(0, dot);
  }
  if (integer.size() < 4) return std::string(num);
  size_t r = integer.size() % 3;
  std::string out = sign;
  if (r > 0) out += std::string(integer.substr(0, r)) + ",";
  for (size_t i = r; i < integer.size(); i += 3) {
    if (i > r) out += ',';
    out += integer.substr(i, 3);
  }
  return out + fraction;
}

std::string GlobalTool::TransToCapital(std::string_view value) {
  static const char* const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
  static const char* const kUnits[] = {"", "拾", "佰", "仟", "万", "拾", "佰", "仟", "亿", "拾", "佰", "仟", "万"};
  if (value.empty()) return "";
  size_t used = 0;
  std::string text(value);
  long long parsed = std::stoll(text, &used);  // throws for a text that is not a number
  if (used != text.size() || parsed < 0 || parsed > INT32_MAX) throw std::out_of_range("TransToCapital: " + text);
  if (parsed == 0) return "零";
  std::string digits = std::to_string(parsed);
  const size_t n = digits.size();
  std::string result;
  const std::string wan = "万";
  for (size_t p = 0; p < n; ++p) {
    int d = digits[n - 1 - p] - '0';
    bool belowNonZero = p > 0 && digits[n - p] != '0';
    if (d != 0) {
      std::string piece = std::string(kDigits[d]) + kUnits[p];
      if (p >= 5 && p <= 7 && n >= 9 && result.find(wan) == std::string::npos) piece += wan;
      result = piece + result;
    } else if (p == 0) {
      // nothing
    } else if (p == 4 || p == 8) {
      if (belowNonZero) result = kDigits[0] + result;
      if (!(p == 4 && n >= 9)) result = kUnits[p] + result;
    } else if (belowNonZero) {
      result = kDigits[0] + result;
    }
  }
  return result;
}

std::string GlobalTool::ReversalStr(std::string_view str) {
  std::string out;
  out.reserve(str.size());
  size_t end = str.size();
  while (end > 0) {
    size_t start = end - 1;
    // Step back over continuation bytes (at most three) to the start of the sequence.
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(str[start]) & 0xC0) == 0x80) --start;
    out.append(str.substr(start, end - start));
    end = start;
  }
  return out;
}

bool GlobalTool::ValidateChineseEnglishNum(std::string_view value) {
  static const RE2 re("^[\\x{4E00}-\\x{9FA5}A-Za-z0-9]+$");
  return Full(re, value);
}

bool GlobalTool::validateChineseAction(std::string_view value) {
  static const RE2 re("[\\x{4E00}-\\x{9FA5}]+");
  return Partial(re, value);
}

bool GlobalTool::ValidateId(std::string_view text) {
  static const RE2 re("(^\\d{15}$)|(^\\d{18}$)|(^\\d{17}(\\d|X|x)$)");
  return Full(re, text);
}

bool GlobalTool::IsPhoneNum(std::string_view phone) {
  static const RE2 re("^1\\d{10}$");
  return Full(re, phone);
}

bool GlobalTool::IsIPCheck(std::string_view ip) {
  static const RE2 re("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$");
  return Full(re, ip);
}

bool GlobalTool::IsEmailCheck(std::string_view text) {
  static const RE2 re("^([0-9a-zA-Z]([-\\.\\w]*[0-9a-zA-Z])*@([0-9a-zA-Z][-\\w]*[0-9a-zA-Z]\\.)+[a-zA-Z]{2,9})$");
  return Full(re, text);
}

std::string GlobalTool::GetAssetPath() { return "jar:file://" + engine::Paths::PackageDir() + "!/assets/"; }

engine::Camera* GlobalTool::GetCamera(std::string_view cameraName) { return engine::Camera::Find(cameraName); }

bool GlobalTool::IsAtScreen(engine::Vector3 pos) {
  engine::Camera* cam = GetCamera("BgCamera");
  if (!cam) return false;
  engine::Vector3 p = cam->WorldToScreenPoint(pos);
  return p.x >= 0 && p.x <= static_cast<float>(engine::Screen::width()) && p.y >= 0 &&
         p.y <= static_cast<float>(engine::Screen::height());
}

float GlobalTool::lengthOfText(const engine::ui::Text* text, std::string_view str) {
  if (!text) return 0.f;
  std::shared_ptr<engine::ui::Font> font = text->activeFont();
  if (!font) return 0.f;
  std::u16string units = engine::ui::Utf8ToUtf16(str.empty() ? std::string_view(text->text()) : str);
  auto size = static_cast<float>(text->fontSize());
  float width = 0.f;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A surrogate pair is one character of the font.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    width += font->Glyph(cp, size).advance;
  }
  return width;
}

float GlobalTool::angle(engine::Vector3 from, engine::Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  float c = std::clamp(engine::Vector3::Dot(from, to) / denom, -1.f, 1.f);
  float deg = std::acos(c) * 180.f / std::numbers::pi_v<float>;
  if (engine::Vector3::Cross(from, to).z < 0) deg = 360.f - deg;
  return deg;
}

void GlobalTool::onCopyStr(std::string_view Url) {
  engine::android::Activity::Current()->CallStatic("CopyTextToClipboard", {std::string(Url)});
}

std::string GlobalTool::GetClipboardContent() {
  std::string text = engine::android::Activity::Current()->CallStaticString("GetClipboardContent", {});
  // The clipboard may hold a password or a code: only its first two characters are logged.
  std::string shown = text.size() > 2 ? text.substr(0, 2) + "***" : text;
  engine::Console::Info("GetClipboardContent:" + shown);
  return text;
}

std::string GlobalTool::decimalFormatter(float value, int bit) {
  std::string text = ZvLib::FormatArg(value).ToString();
  size_t dot = text.find('.');
  if (dot == std::string::npos || text.find('.', dot + 1) != std::string::npos) return text;
  std::string whole = text.substr(0, dot);
  std::string fraction = text.substr(dot + 1);
  fraction = fraction.substr(0, static_cast<size_t>(std::max(bit, 0)));
  return whole + "." + fraction;
}

std::string GlobalTool::decodeBase64(std::string_view msg) {
  engine::CryptoResult bytes = engine::Crypto::Base64Decode(msg);
  return bytes ? bytes.bytes : std::string();
}

std::string GlobalTool::GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                        std::string_view custom) {
  engine::CryptoResult seedBytes = engine::Crypto::RandomBytes(4);
  std::uint32_t seed = 0;
  for (unsigned char b : seedBytes.bytes) seed = (seed << 8) | b;
  std::mt19937 gen(seed);
  std::string alphabet(custom);
  if (useNum) alphabet += "0123456789";
  if (useLow) alphabet += "abcdefghijklmnopqrstuvwxyz";
  if (useUpp) alphabet += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (useSpe) {
    for (char c = '!'; c <= '~'; ++c) {
      bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!alnum) alphabet += c;
    }
  }
  if (length <= 0) return "";
  if (alphabet.empty()) throw std::invalid_argument("GetRandomString: empty alphabet");
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) out += alphabet[pick(gen)];
  return out;
}

bool GlobalTool::Root2(double a, double b, double c, double& result1, double& result2) {
  result1 = 0;
  result2 = 0;
  if (a == 0) return false;
  double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  double root = std::sqrt(disc);
  result1 = (root - b) / (2 * a);
  result2 = (-b - root) / (2 * a);
  return true;
}
