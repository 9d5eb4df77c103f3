// Animation clips and the controllers that switch between them, read from JSON resources.
//
// A clip lasts `length` seconds and may loop. It can swap sprites frame by frame (atlas
// sprites, spread evenly over the length unless a frame rate is given), key the local
// position, scale, Euler rotation and colour (straight between keys, held before the first
// and after the last), and call named methods at times (events). A clip file:
//   {"length": 1, "loop": true, "atlas": "Atlas/GameScene/Game2",
//    "frames": ["fish_1", "fish_2"], "frameRate": 8,
//    "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.2, 1.2, 1]]}],
//    "events": [{"time": 1, "method": "DestroyNet", "argument": ""}]}
// Track properties: "position", "scale", "rotation" (three values per key after the time)
// and "color" (four).
//
// A controller file ("Anim/Fish.controller" is assets/Anim/Fish.controller.json):
//   {"parameters": [{"name": "HP", "type": "int", "default": 2},
//                   {"name": "die", "type": "bool"}, {"name": "fire", "type": "trigger"}],
//    "clips": {"swim": {...clip...}, "hit": "Anim/Hit.clip"},   (inline, or a clip file)
//    "states": [{"name": "Swim", "clip": "swim", "speed": 1}, {"name": "Die", "clip": "die"}],
//    "defaultState": "Swim",
//    "transitions": [{"from": "Any", "to": "Die", "conditions": [{"parameter": "die", "mode": "if"}]},
//                    {"from": "Die", "to": "Swim", "exitTime": 1}]}
// Parameter types: "int", "float", "bool", "trigger". Condition modes: "if" and "ifNot"
// (bools and triggers), "greater", "less", "equals", "notEqual" with a "threshold" (numbers).
// A transition needs a condition or an exit time (the state's played fraction, 1 = one
// length); "from": "Any" is checked in every state, before the state's own transitions, and
// skips a change to the state already playing unless "canTransitionToSelf" is set.
// Transitions switch at once (no blending).
//
// Bad input: every fault is reported naming the file and the node ("Anim/Fish.controller:
// clips/swim/frames/1: no sprite fish_9 in atlas ..."); what can be kept is kept (a clip
// without its missing frames, a controller without a broken transition). A file that is
// missing or does not parse gives no controller at all.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"

namespace engine {

struct AnimationClip {
  enum class Property { Position, Scale, Rotation, Color };
  struct Key {
    float time = 0;
    std::array<float, 4> value{};
  };
  struct Track {
    Property property = Property::Position;
    std::vector<Key> keys;  // by time
  };
  struct Event {
    float time = 0;
    std::string method;
    std::string argument;
  };

  std::string name;
  float length = 1;
  bool loop = false;
  float frameRate = 0;  // 0: frames spread over the length
  std::vector<SpritePtr> frames;
  std::vector<Track> tracks;
  std::vector<Event> events;  // by time

  // The frame at `t` seconds into the clip (null without frames).
  SpritePtr FrameAt(float t) const;
  // A track's value at `t`; false when the clip has no such track.
  bool Sample(Property property, float t, std::array<float, 4>& out) const;

  // Reads a clip from JSON; `where` names the file and node for the errors.
  static AnimationClip Parse(const nlohmann::json& j, std::string name, const std::string& where,
                             std::vector<std::string>& errors);
  // A clip file (cached); null when it is missing or does not parse.
  static std::shared_ptr<const AnimationClip> Load(std::string_view path,
                                                   std::vector<std::string>* errors = nullptr);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

struct AnimatorController {
  enum class ParameterType { Float, Int, Bool, Trigger };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
  };
  struct Condition {
    int parameter = 0;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;
  };
  struct State {
    std::string name;
    AnimationClipPtr clip;  // null: the state holds still
    float speed = 1;
  };

  std::string path;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  // any-state ones first, then in file order
  int defaultState = 0;

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& path,
                                                         std::vector<std::string>& errors);
  // A controller file (cached, with its errors); null when it is missing or does not parse.
  static std::shared_ptr<const AnimatorController> Load(std::string_view path,
                                                        std::vector<std::string>* errors = nullptr);
  // Drops the cached controllers and clips (tests).
  static void ClearCache();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
