// A scriptable activity for tests: records every call, gives set return values, throws where
// told, answers calls with messages after a number of frames, and sends unsolicited answers.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/android/Activity.h"

namespace engine::android {

class FakeActivity : public IActivity {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> args;
    std::string className;  // empty for the activity's own methods
  };

  void CallStatic(std::string_view method, const std::vector<std::string>& args) override;
  std::string CallStaticString(std::string_view method, const std::vector<std::string>& args) override;
  bool CallStaticBool(std::string_view method, const std::vector<std::string>& args) override;
  void CallInstance(std::string_view className, std::string_view method,
                    const std::vector<std::string>& args) override;

  // What a text or flag method gives (unset: "" and false).
  void SetString(std::string method, std::string value) { strings_[std::move(method)] = std::move(value); }
  void SetBool(std::string method, bool value) { bools_[std::move(method)] = value; }
  // Every later call of `method` throws std::runtime_error with `what` (after being recorded).
  void ThrowOn(std::string method, std::string what = "activity call failed") {
    throws_[std::move(method)] = std::move(what);
  }
  // After each call of `method`, sends `answer` with `text` to the object named by the call's
  // first argument (the receiver), delivered in frame `frames` after the call.
  void AnswerAfter(std::string method, std::string answer, std::string text, int frames = 1);
  // An answer the platform sends by itself, delivered at the next frame.
  void Post(std::string receiver, std::string method, std::string text);

  const std::vector<Call>& calls() const { return calls_; }
  // The methods called, in order.
  std::vector<std::string> methods() const;
  int CountCalls(std::string_view method) const;
  void ClearCalls() { calls_.clear(); }

 private:
  struct Answer {
    std::string answer, text;
    int frames;
  };
  void Record(std::string_view method, const std::vector<std::string>& args, std::string_view className = {});

  std::vector<Call> calls_;
  std::map<std::string, std::string, std::less<>> strings_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, std::string, std::less<>> throws_;
  std::map<std::string, Answer, std::less<>> answers_;
};

}  // namespace engine::android
