// Shared helpers of the features: coin amounts as short texts, number texts, input checks,
// the package's asset path, angles, the clipboard, random texts and platform flags.
// Main thread only; no state apart from the language-type source.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
namespace ui {
class Text;
}
}  // namespace engine

class GlobalTool {
 public:
  enum FormateMoneyType : std::int32_t {
    TypeWestern = 0,
    TypeChinessForShort = 1,
    TypeFloatW = 2,
    TypeShortForServer = 3,
    TypeShortForThousand = 4,
  };

  // Where the money texts learn the current language item's language type (0 is the
  // language whose short forms use 万). The language manager installs it; until then 0.
  static void SetLanguageTypeSource(std::function<int()> source);
  static int CurrentLanguageType();

  // A coin amount by type; an unknown type gives "Undefine".
  static std::string formateMoney(std::int64_t money, int type);
  static std::string formateChinessForShort(std::int64_t money);
  static std::string formateUSForShort(std::int64_t money);
  static std::string formateChinessForShortFloat(std::int64_t money);
  static std::string formateChinessForShortFloatForServer(std::int64_t money);
  static std::string formateChinessForShortThousand(std::int64_t money);

  // "," between groups of three integer digits of a number text; "error" for more than one
  // decimal point.
  static std::string NumberChange(std::string_view num);
  // A non-negative integer text that fits 32 bits as Chinese capital numerals; anything
  // else throws std::invalid_argument or std::out_of_range.
  static std::string TransToCapital(std::string_view value);
  // The text reversed character by character (UTF-8 sequences stay whole).
  static std::string ReversalStr(std::string_view str);

  // Whole-text checks (ASCII digits and letters; ideographs from U+4E00 to U+9FA5).
  static bool ValidateChineseEnglishNum(std::string_view value);
  static bool validateChineseAction(std::string_view value);
  static bool ValidateId(std::string_view text);
  static bool IsPhoneNum(std::string_view phone);
  static bool IsIPCheck(std::string_view ip);
  static bool IsEmailCheck(std::string_view text);

  // "jar:file://" + the package + "!/assets/".
  static std::string GetAssetPath();

  // The first enabled camera (in the host's order) whose object has that name; null when none.
  static engine::Camera* GetCamera(std::string_view cameraName);
  // Whether a world position lies on the screen (pixels, edges included) seen through the
  // camera "BgCamera"; false while there is no such camera.
  static bool IsAtScreen(engine::Vector3 pos);
  // The width of `str` (the component's own text when empty) in the component's font at its
  // size: the sum of the characters' advances. 0 for a missing component.
  static float lengthOfText(const engine::ui::Text* text, std::string_view str);

  // The angle turned counter-clockwise from `from` to `to`, in degrees in [0, 360); 0 when
  // either vector is zero. angle(v) measures from up (0, 1, 0).
  static float angle(engine::Vector3 from, engine::Vector3 to);
  static float angle(engine::Vector3 v) { return angle(engine::Vector3(0, 1, 0), v); }

  // The clipboard of the app's Android side; failures of the calls reach the caller.
  static void onCopyStr(std::string_view Url);
  static std::string GetClipboardContent();

  // The float's general text with its fraction cut (not rounded) to `bit` characters.
  static std::string decimalFormatter(float value, int bit);
  // Base64 text decoded as UTF-8 text; "" when the text is not Base64.
  static std::string decodeBase64(std::string_view msg);
  // A random text from the chosen alphabets (not for secrets: the generator is seeded with
  // 32 bits). Throws std::invalid_argument for an empty alphabet and a non-zero length.
  static std::string GetRandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe,
                                     std::string_view custom);
  // The real roots of a*x^2 + b*x + c; false when a is 0 or there are none.
  static bool Root2(double a, double b, double c, double& result1, double& result2);

  // A new list: each element in turn inserted at a uniformly drawn position.
  template <typename T>
  static std::vector<T> RandomSortList(const std::vector<T>& list) {
    std::mt19937 gen(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::vector<T> out;
    out.reserve(list.size());
    for (const T& item : list) {
      std::uniform_int_distribution<std::size_t> pos(0, out.size());
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos(gen)), item);
    }
    return out;
  }

  static constexpr bool IsAndroid() { return true; }
  static constexpr bool IsAndroidNotEditor() { return true; }
  static constexpr bool IsiOS() { return false; }
  static constexpr bool IsiOSNotEditor() { return false; }
  static constexpr bool IsiOSNotch() { return false; }
};
