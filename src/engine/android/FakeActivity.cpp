/*
 * Logs the calls made on it and plays back what a test scripted for each method name. The four
 * call kinds all go through Record, which stores the call, then throws if told to, then schedules
 * the reply message; text and flag calls look up their return value only after that. Replies need
 * the frame loop to run before they arrive.
 */
#include "engine/android/FakeActivity.h"

#include <stdexcept>

#include "engine/android/FrameDelay.h"
#include "engine/android/StandInFile.h"
#include "engine/core/Host.h"

namespace engine::android {

void FakeActivity::Record(std::string_view method, const std::vector<std::string>& args,
                          std::string_view className) {
  calls_.push_back({std::string(method), args, std::string(className)});
  // The call is already logged here, so a test can count one that threw. Throwing also skips the
  // scripted answer.
  if (auto t = throws_.find(method); t != throws_.end()) throw std::runtime_error(t->second);
  if (auto a = answers_.find(method); a != answers_.end()) {
    std::string receiver = args.empty() ? std::string() : args.front();
    // Copied because the delayed call may run after the script for this method has changed.
    Answer answer = a->second;
    if (answer.frames <= 1) {
      SendMessage(receiver, answer.answer, answer.text);
    } else {
      // SendMessage itself delivers at the next frame: post one frame before the one asked.
      FrameDelay::After(answer.frames - 1,
                        [receiver, answer] { SendMessage(receiver, answer.answer, answer.text); });
    }
  }
}

void FakeActivity::CallStatic(std::string_view method, const std::vector<std::string>& args) {
  Record(method, args);
}

std::string FakeActivity::CallStaticString(std::string_view method, const std::vector<std::string>& args) {
  Record(method, args);
  auto it = strings_.find(method);
  return it == strings_.end() ? std::string() : it->second;
}

bool FakeActivity::CallStaticBool(std::string_view method, const std::vector<std::string>& args) {
  Record(method, args);
  auto it = bools_.find(method);
  return it != bools_.end() && it->second;
}

void FakeActivity::CallInstance(std::string_view className, std::string_view method,
                                const std::vector<std::string>& args) {
  Record(method, args, className);
}

void FakeActivity::AnswerAfter(std::string method, std::string answer, std::string text, int frames) {
  // Setting a method again replaces its earlier answer.
  answers_[std::move(method)] = Answer{std::move(answer), std::move(text), frames};
}

void FakeActivity::Post(std::string receiver, std::string method, std::string text) {
  SendMessage(std::move(receiver), std::move(method), std::move(text));
}

std::vector<std::string> FakeActivity::methods() const { return CalledMethods(calls_); }

int FakeActivity::CountCalls(std::string_view method) const { return CountCalled(calls_, method); }

}  // namespace engine::android
