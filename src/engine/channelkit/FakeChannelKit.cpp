/*
 * Passes every kit call through Record, which notes it and then throws or schedules the scripted
 * answer.
 */
#include "engine/channelkit/FakeChannelKit.h"

#include <stdexcept>

#include "engine/android/FrameDelay.h"
#include "engine/android/StandInFile.h"

namespace engine::channelkit {

void FakeChannelKit::Record(const char* method, const Data& data) {
  // Noted before the throw, so failed calls count too; a throwing method schedules no answer.
  calls_.push_back({method, data});
  if (auto t = throws_.find(method); t != throws_.end()) throw std::runtime_error(t->second);
  if (auto a = answers_.find(method); a != answers_.end()) {
    // Copied, so StopAnswering or a new script does not alter an event already scheduled.
    Answer answer = a->second;
    std::weak_ptr<bool> alive = alive_;
    FrameDelay::After(answer.frames, [this, alive, answer] {
      if (!alive.expired()) Dispatch(ChannelSdkEvent{answer.type, answer.data});
    });
  }
}

void FakeChannelKit::eventLoggerSend(const std::string& name, const std::string& key, const Data* data) {
  // Null and empty data are recorded alike; "#name" and "#key" overwrite members with those names.
  Data recorded = data ? *data : Data{};
  recorded["#name"] = name;
  recorded["#key"] = key;
  Record("eventLoggerSend", recorded);
}

void FakeChannelKit::AnswerAfter(std::string method, ChannelSdkEventType type, Data data, int frames) {
  answers_[std::move(method)] = Answer{type, std::move(data), frames};
}

std::vector<std::string> FakeChannelKit::methods() const { return CalledMethods(calls_); }

int FakeChannelKit::CountCalls(std::string_view method) const { return CountCalled(calls_, method); }

}  // namespace engine::channelkit
