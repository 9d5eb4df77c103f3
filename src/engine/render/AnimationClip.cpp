/*
 * Turns JSON resources into the shared, read-only clips and controllers that an Animator plays,
 * and answers what a clip shows at a given time. Loading goes through one cache behind one mutex:
 * a file is read, parsed and stored together with its errors, and later calls share the same
 * object. A controller is parsed in a fixed order, parameters and clips, then states, then
 * transitions, because each step turns names into indices or pointers made by the steps before.
 * Parsers add faults to an error list and keep what is usable, so a non-empty list doesn't mean a
 * null result.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A parsed file with the errors it gave, kept per path.
template <typename T>
struct Cached {
  // Null when the file was missing, broken or unusable. The entry is stored even then, so the path
  // isn't read again until ClearCache.
  std::shared_ptr<const T> value;
  std::vector<std::string> errors;
};

struct Cache {
  // Guards both maps, and also the stored error lists while they are copied out to a caller.
  std::mutex mutex;
  // std::less<> lets find take a string_view directly, so a cache hit builds no std::string.
  std::map<std::string, Cached<AnimatorController>, std::less<>> controllers;
  std::map<std::string, Cached<AnimationClip>, std::less<>> clips;
};

// Built at the first call, so loading doesn't depend on the order in which global objects are
// initialised; the language makes other threads wait while one builds it.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// An absent key gives the fallback silently, while a key of the wrong type gives it with an error,
// so parsing can go on either way.
float Num(const json& j, const char* key, float fallback, const std::string& where,
          std::vector<std::string>& errors) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) {
    errors.push_back(fmt::format("{}/{}: not a number", where, key));
    return fallback;
  }
  return it->get<float>();
}

// Absent, non-string and empty values all come back as an empty string, which the parsers below
// treat as not given.
std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Names must match exactly, including case; `out` is left alone when none does.
bool ParseProperty(std::string_view s, AnimationClip::Property& out) {
  static const std::pair<std::string_view, AnimationClip::Property> names[] = {
      {"position", AnimationClip::Property::Position},
      {"scale", AnimationClip::Property::Scale},
      {"rotation", AnimationClip::Property::Rotation},
      {"color", AnimationClip::Property::Color}};
  for (auto& [n, p] : names)
    if (n == s) {
      out = p;
      return true;
    }
  return false;
}

// Reads a whole JSON file; a missing or broken file is one error naming it.
std::optional<json> ReadJson(std::string_view path, std::vector<std::string>& errors) {
  auto text = Resources::LoadText(path);
  if (!text) {
    errors.push_back(fmt::format("{}: no such file", path));
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad text comes back as a discarded value, which the
  // next test catches together with valid JSON of another kind, such as a list.
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    errors.push_back(fmt::format("{}: not a JSON object", path));
    return std::nullopt;
  }
  return j;
}

void Report(const std::vector<std::string>& errors, size_t from) {
  for (size_t i = from; i < errors.size(); ++i) Console::Error(errors[i]);
}

// The cached file at `path`, parsed by `parse(json, errors)` on first use; its errors are
// logged once and handed to every caller that asks for them.
template <typename T, typename Parse>
std::shared_ptr<const T> LoadCached(std::map<std::string, Cached<T>, std::less<>>& map, std::string_view path,
                                    std::vector<std::string>* errors, Parse parse) {
  Cache& cache = TheCache();
  std::unique_lock lock(cache.mutex);
  auto found = map.find(path);
  if (found == map.end()) {
    // The mutex isn't recursive, and parsing a controller calls AnimationClip::Load, which takes
    // the same one, so holding it across the parse would deadlock.
    lock.unlock();  // parsing may load further files
    Cached<T> entry;
    if (auto j = ReadJson(path, entry.errors)) entry.value = parse(*j, entry.errors);
    Report(entry.errors, 0);
    lock.lock();
    // Another thread may have stored the same path while the lock was open. emplace then leaves
    // the existing entry in place, so both callers return the object stored first.
    found = map.emplace(std::string(path), std::move(entry)).first;
  }
  // Appended rather than assigned, because a controller passes its own half-filled list here to
  // gather the errors of its clip files.
  if (errors) errors->insert(errors->end(), found->second.errors.begin(), found->second.errors.end());
  return found->second.value;
}

}  // namespace

// ---- clips ----

SpritePtr AnimationClip::FrameAt(float t) const {
  if (frames.empty()) return nullptr;
  int n = static_cast<int>(frames.size());
  int i = 0;
  // A frame rate takes precedence over the length. Without one, the frames share the length
  // evenly: with 4 frames over 1 second, t = 0.5 gives 0.5 * 4 = 2, the third frame. With neither,
  // the first frame stays.
  if (frameRate > 0) {
    i = static_cast<int>(std::floor(t * frameRate));
  } else if (length > 0) {
    i = static_cast<int>(std::floor(t / length * static_cast<float>(n)));
  }
  // The clamp holds the end frames instead of wrapping. At t = length the even spread gives n, one
  // past the list, and a frame rate that runs out of frames before the clip ends keeps showing the
  // last one.
  return frames[static_cast<size_t>(std::clamp(i, 0, n - 1))];
}

// The first track of the property that has keys decides; later tracks of the same property are not
// blended in. `out` keeps its old content when the result is false.
bool AnimationClip::Sample(Property property, float t, std::array<float, 4>& out) const {
  for (const Track& tr : tracks) {
    if (tr.property != property || tr.keys.empty()) continue;
    const auto& k = tr.keys;
    if (t <= k.front().time) {
      out = k.front().value;
    } else if (t >= k.back().time) {
      out = k.back().value;
    } else {
      // Finds the first key later than t. The two tests above leave t strictly between the first
      // and last key times, so hi is neither begin nor end and hi - 1 is valid. This relies on the
      // keys being sorted by time.
      auto hi = std::upper_bound(k.begin(), k.end(), t, [](float x, const Key& key) { return x < key.time; });
      auto lo = hi - 1;
      float span = hi->time - lo->time;
      float f = span > 0 ? (t - lo->time) / span : 1;
      // Each component moves straight from one key to the next: 1 at time 0 and 1.2 at time 0.5
      // give 1.1 at 0.25. Rotation angles are treated the same way, so 350 to 10 passes through
      // 180 and not through 0.
      for (int i = 0; i < 4; ++i) out[i] = lo->value[i] + (hi->value[i] - lo->value[i]) * f;
    }
    return true;
  }
  return false;
}

// Always returns a clip, if need be an empty one with default values; only the error list tells
// that something was dropped.
AnimationClip AnimationClip::Parse(const json& j, std::string name, const std::string& where,
                                   std::vector<std::string>& errors) {
  AnimationClip clip;
  clip.name = std::move(name);
  if (!j.is_object()) {
    errors.push_back(fmt::format("{}: a clip must be an object", where));
    return clip;
  }
  // Negative lengths and rates become 0. A length of 0 makes a clip that is over at once, and a
  // rate of 0 selects the even spread in FrameAt.
  clip.length = std::max(0.f, Num(j, "length", 1, where, errors));
  clip.frameRate = std::max(0.f, Num(j, "frameRate", 0, where, errors));
  if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) clip.loop = it->get<bool>();
  std::string atlas = Str(j, "atlas");
  if (auto it = j.find("frames"); it != j.end()) {
    if (!it->is_array()) {
      errors.push_back(fmt::format("{}/frames: not a list", where));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const json& f = (*it)[i];
        std::string node = fmt::format("{}/frames/{}", where, i);
        if (!f.is_string()) {
          errors.push_back(node + ": not a sprite name");
          continue;
        }
        // Without an atlas there is nowhere to look, so each frame name is reported as missing.
        SpritePtr sprite = atlas.empty() ? nullptr : Resources::FindAtlasSprite(atlas, f.get<std::string>());
        if (!sprite) {
          errors.push_back(fmt::format("{}: no sprite {} in atlas {}", node, f.get<std::string>(),
                                       atlas.empty() ? "(none given)" : atlas));
          // The frames after a skipped one move up. Of three frames with one missing, the
          // remaining two each fill half of the length when no frame rate is given.
          continue;
        }
        clip.frames.push_back(std::move(sprite));
      }
    }
  }
  if (auto it = j.find("tracks"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      std::string node = fmt::format("{}/tracks/{}", where, i);
      Track track;
      if (!t.is_object() || !ParseProperty(Str(t, "property"), track.property)) {
        errors.push_back(node + ": needs a property of position, scale, rotation or color");
        continue;
      }
      // Values per key without the time, so a colour key is a list of five numbers and the other
      // properties take four.
      size_t width = track.property == Property::Color ? 4 : 3;
      auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array()) {
        errors.push_back(node + "/keys: not a list");
        continue;
      }
      for (size_t k = 0; k < keys->size(); ++k) {
        const json& key = (*keys)[k];
        // The size is tested before the numbers are read below, and all of them must be numbers,
        // because get<float> throws on other types.
        bool ok = key.is_array() && key.size() == width + 1 &&
                  std::all_of(key.begin(), key.end(), [](const json& v) { return v.is_number(); });
        if (!ok) {
          errors.push_back(fmt::format("{}/keys/{}: needs [time, {} values]", node, k, width));
          continue;
        }
        Key kv;
        kv.time = key[0].get<float>();
        // For three-value properties the fourth component stays 0 from the initialiser.
        for (size_t c = 0; c < width; ++c) kv.value[c] = key[c + 1].get<float>();
        track.keys.push_back(kv);
      }
      // Sample needs the keys in time order, but the file may list them in another. The stable
      // sort keeps file order among equal times, so two keys at the same time in mid-track make a
      // jump: the value runs up to the first and goes on from the second.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const Key& a, const Key& b) { return a.time < b.time; });
      if (!track.keys.empty()) clip.tracks.push_back(std::move(track));
    }
  } else if (it != j.end()) {
    errors.push_back(where + "/tracks: not a list");
  }
  if (auto it = j.find("events"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      std::string node = fmt::format("{}/events/{}", where, i);
      if (!e.is_object() || Str(e, "method").empty()) {
        errors.push_back(node + ": needs a method");
        continue;
      }
      // Times are clamped into the clip, since ClipPlayer never fires beyond the length: a time of
      // 3 in a 1 second clip becomes 1 and fires at its end.
      clip.events.push_back({std::clamp(Num(e, "time", 0, node, errors), 0.f, clip.length), Str(e, "method"),
                             Str(e, "argument")});
    }
    // Events are fired in list order, so those with equal times run in the order the file gives
    // them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  } else if (it != j.end()) {
    errors.push_back(where + "/events: not a list");
  }
  return clip;
}

AnimationClipPtr AnimationClip::Load(std::string_view path, std::vector<std::string>* errors) {
  return LoadCached(TheCache().clips, path, errors, [&](const json& j, std::vector<std::string>& errs) {
    std::string name(path);
    // A clip file is named after the last part of its path, "Anim/Hit.clip" becoming "Hit.clip";
    // an inline clip gets its key in the controller instead.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return std::make_shared<const AnimationClip>(Parse(j, name, std::string(path), errs));
  });
}

// ---- controllers ----

int AnimatorController::FindParameter(std::string_view name) const {
  // Returns the index that conditions store and that Animator uses for its value array, or -1.
  // Parse also calls it on the half-built controller to refuse a second parameter of the same
  // name.
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns null only when the JSON isn't an object or no state survives. Otherwise the indices in
// the result are valid, which Animator relies on when it uses them without checking.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& j, const std::string& path,
                                                                    std::vector<std::string>& errors) {
  auto c = std::make_shared<AnimatorController>();
  c->path = path;
  if (!j.is_object()) {
    errors.push_back(path + ": not a JSON object");
    return nullptr;
  }
  // Parameters.
  if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& p = (*it)[i];
      std::string node = fmt::format("{}: parameters/{}", path, i);
      std::string name = p.is_object() ? Str(p, "name") : "";
      std::string type = p.is_object() ? Str(p, "type") : "";
      Parameter param;
      param.name = name;
      if (type == "int") {
        param.type = ParameterType::Int;
      } else if (type == "float") {
        param.type = ParameterType::Float;
      } else if (type == "bool") {
        param.type = ParameterType::Bool;
      } else if (type == "trigger") {
        param.type = ParameterType::Trigger;
      } else {
        errors.push_back(node + ": needs a name and a type of int, float, bool or trigger");
        continue;
      }
      if (name.empty() || c->FindParameter(name) >= 0) {
        errors.push_back(node + ": needs a name of its own");
        continue;
      }
      if (auto d = p.find("default"); d != p.end()) {
        if (d->is_boolean()) {
          param.defaultValue = d->get<bool>() ? 1.f : 0.f;
        } else if (d->is_number()) {
          // All values are kept as floats. An int default drops its fraction towards zero, so 2.7
          // becomes 2 and -2.7 becomes -2.
          param.defaultValue = d->get<float>();
          if (param.type == ParameterType::Int) param.defaultValue = std::trunc(param.defaultValue);
        } else {
          // The parameter is still added, with a default of 0, so the conditions naming it keep
          // working.
          errors.push_back(node + "/default: not a number or flag");
        }
      }
      c->parameters.push_back(std::move(param));
    }
  } else if (it != j.end()) {
    errors.push_back(path + ": parameters: not a list");
  }
  // Clips, by name.
  std::map<std::string, AnimationClipPtr, std::less<>> clips;
  if (auto it = j.find("clips"); it != j.end() && it->is_object()) {
    for (auto& [name, value] : it->items()) {
      if (value.is_string()) {
        // The clip file's errors join this controller's. If it gives no clip, the name stays out
        // of the map and a state asking for it is reported as well.
        if (auto clip = AnimationClip::Load(value.get<std::string>(), &errors)) {
          clips[name] = clip;
        } else {
          errors.push_back(
              fmt::format("{}: clips/{}: clip file {} cannot be read", path, name, value.get<std::string>()));
        }
      } else {
        clips[name] = std::make_shared<AnimationClip>(
            AnimationClip::Parse(value, name, fmt::format("{}: clips/{}", path, name), errors));
      }
    }
  } else if (it != j.end()) {
    errors.push_back(path + ": clips: not an object");
  }
  // States.
  if (auto it = j.find("states"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string node = fmt::format("{}: states/{}", path, i);
      State state;
      state.name = s.is_object() ? Str(s, "name") : "";
      // Names must be unique because transitions and Animator::Play find states by name. A skipped
      // state takes no index.
      if (state.name.empty() || c->FindState(state.name) >= 0) {
        errors.push_back(node + ": needs a name of its own");
        continue;
      }
      std::string clip = Str(s, "clip");
      if (!clip.empty()) {
        if (auto f = clips.find(clip); f != clips.end()) {
          state.clip = f->second;
        } else {
          // The state is kept without a clip, so transitions to and from it still resolve.
          errors.push_back(fmt::format("{}/clip: no clip {}", node, clip));
        }
      }
      state.speed = Num(s, "speed", 1, node, errors);
      c->states.push_back(std::move(state));
    }
  }
  // Animator enters defaultState without a range check, so a controller without states must not
  // get out; index 0 exists from here on.
  if (c->states.empty()) {
    errors.push_back(path + ": states: the controller has no state");
    return nullptr;
  }
  std::string def = Str(j, "defaultState");
  // When the file names no default state, index 0 stands, the first state that was kept.
  if (!def.empty()) {
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) {
      errors.push_back(fmt::format("{}: defaultState: no state {}", path, def));
      c->defaultState = 0;
    }
  }
  // Transitions: any-state ones first.
  std::vector<Transition> own;
  if (auto it = j.find("transitions"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      std::string node = fmt::format("{}: transitions/{}", path, i);
      if (!t.is_object()) {
        errors.push_back(node + ": not an object");
        continue;
      }
      Transition tr;
      std::string from = Str(t, "from"), to = Str(t, "to");
      // "Any" is a reserved word here: it gives -1 even if a state has that name. FindState also
      // gives -1 for an unknown name, which is why the next test looks at the text again.
      tr.from = from == "Any" ? -1 : c->FindState(from);
      tr.to = c->FindState(to);
      if ((tr.from < 0 && from != "Any") || tr.to < 0) {
        errors.push_back(fmt::format("{}: from {} to {}: no such state", node, from, to));
        continue;
      }
      if (auto e = t.find("exitTime"); e != t.end()) {
        // The key's presence is what counts: with a value that isn't a number the transition still
        // waits, for the fallback of 1.
        tr.hasExitTime = true;
        tr.exitTime = Num(t, "exitTime", 1, node, errors);
      }
      if (auto s = t.find("canTransitionToSelf"); s != t.end() && s->is_boolean())
        tr.canTransitionToSelf = *s;
      bool bad = false;
      if (auto conds = t.find("conditions"); conds != t.end()) {
        if (!conds->is_array()) {
          errors.push_back(node + "/conditions: not a list");
          bad = true;
        } else {
          for (size_t k = 0; k < conds->size(); ++k) {
            const json& cj = (*conds)[k];
            std::string cnode = fmt::format("{}/conditions/{}", node, k);
            Condition cond;
            std::string param = cj.is_object() ? Str(cj, "parameter") : "";
            cond.parameter = c->FindParameter(param);
            std::string mode = cj.is_object() ? Str(cj, "mode") : "";
            static const std::pair<std::string_view, ConditionMode> modes[] = {
                {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
                {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};
            bool known = false;
            for (auto& [n, m] : modes)
              if (n == mode) {
                cond.mode = m;
                known = true;
              }
            if (cond.parameter < 0 || !known) {
              errors.push_back(
                  fmt::format("{}: needs a known parameter ({}) and mode ({})", cnode, param, mode));
              // The loop goes on after a bad condition so that the others are checked and reported
              // too; the transition is dropped afterwards.
              bad = true;
              continue;
            }
            cond.threshold = Num(cj, "threshold", 0, cnode, errors);
            tr.conditions.push_back(cond);
          }
        }
      }
      if (bad) continue;  // a transition missing a condition would fire when it should not
      // Holds would find nothing to refuse in such a transition and take it on the first Advance
      // in its state. An empty condition list counts as none.
      if (tr.conditions.empty() && !tr.hasExitTime) {
        errors.push_back(node + ": needs a condition or an exit time");
        continue;
      }
      (tr.from < 0 ? c->transitions : own).push_back(std::move(tr));
    }
  } else if (it != j.end()) {
    errors.push_back(path + ": transitions: not a list");
  }
  // Animator takes the first transition that holds, so this order gives any-state transitions
  // precedence, with file order deciding within each group.
  c->transitions.insert(c->transitions.end(), own.begin(), own.end());
  return c;
}

AnimatorControllerPtr AnimatorController::Load(std::string_view path, std::vector<std::string>* errors) {
  // A file that is valid JSON but yields no controller is cached as null, and later calls get the
  // same errors appended.
  return LoadCached(TheCache().controllers, path, errors, [&](const json& j, std::vector<std::string>& errs) {
    return Parse(j, std::string(path), errs);
  });
}

// Clips and controllers still held elsewhere live on through their shared pointers; the next Load
// of a path makes a new object.
void AnimatorController::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.controllers.clear();
  cache.clips.clear();
}

}  // namespace engine
