/*
 * Keeps the table of component types, found by registered name or by C++ type, and the named
 * layers, and converts template JSON into typed field values. A FieldReader serves one component's
 * fields: the Read functions fetch a value through Raw, which notes the name as read, then check
 * its form. A missing or bad value returns false and leaves the output as it was; a bad one is
 * also reported through Error. References are only checked and queued here, to be resolved later.
 */
#include "engine/io/ComponentRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"

namespace engine {

// Built on the first call, so registrations that run during static initialisation work in any
// order.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry* instance = new ComponentRegistry();  // outlives every static user
  return *instance;
}

ComponentRegistry::ComponentRegistry() {
  for (auto& [n, v] : std::initializer_list<std::pair<const char*, int>>{
           {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}})
    layers_[n] = v;
}

// Registering a name again replaces its entry. The old type's mapping goes first, or NameOf would
// still give this name for a type that no longer has it.
void ComponentRegistry::Add(ComponentType t) {
  if (auto it = byName_.find(t.name); it != byName_.end()) byType_.erase(it->second.type);
  byType_[t.type] = t.name;
  std::string name = t.name;
  byName_[name] = std::move(t);
}

// The pointer leads to the entry inside the table. FieldList::Fill keeps such pointers to base
// types in its read and copy functions, and skips a base that is not found, so bases must be
// registered first.
const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? std::string() : it->second;
}

// typeid on a reference gives the object's actual class, so a subclass without its own
// registration is not found under its base.
const ComponentType* ComponentRegistry::FindFor(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : byName_) out.push_back(n);
  return out;
}

void ComponentRegistry::Unregister(std::string_view name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  // Erased first because the type is read through the iterator, which the next line invalidates.
  byType_.erase(it->second.type);
  byName_.erase(it);
}

// An existing name gets the new value, including the names set in the constructor.
void ComponentRegistry::RegisterLayer(std::string name, int value) { layers_[std::move(name)] = value; }

// An empty result keeps an unknown name apart from "Default", whose value is 0.
std::optional<int> ComponentRegistry::Layer(std::string_view name) const {
  auto it = layers_.find(name);
  if (it == layers_.end()) return std::nullopt;
  return it->second;
}

// ---- FieldReader ----

FieldReader::FieldReader(const nlohmann::json& fields, Site site, std::vector<std::string>* errors,
                         std::vector<PendingRef>* refs)
    : fields_(fields), site_(std::move(site)), errors_(errors), refs_(refs) {}

// Returns a pointer into the JSON, or null when the field is absent or the fields are not an
// object. Custom readers that call it directly get the same bookkeeping as the typed reads.
const nlohmann::json* FieldReader::Raw(std::string_view field) {
  // Noted before the lookup and only once, even when the field is absent.
  if (std::find(read_.begin(), read_.end(), field) == read_.end()) read_.emplace_back(field);
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(field);
  if (it == fields_.end()) return nullptr;
  return &*it;
}

void FieldReader::Error(std::string_view field, std::string_view message) {
  // Without an error list messages are dropped, but the reads still return false.
  if (!errors_) return;
  errors_->push_back(fmt::format("template {}: node {}: {}.{}: {}", site_.templatePath, site_.nodePath,
                                 site_.component, field, message));
}

// Gives the keys that no call to Raw asked for, so it is meaningful only after all readers have
// run. With "sprite" and "colour" present and only "sprite" read, it returns "colour".
std::vector<std::string> FieldReader::UnreadFields() const {
  std::vector<std::string> out;
  if (!fields_.is_object()) return out;
  for (auto it = fields_.begin(); it != fields_.end(); ++it)
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) out.push_back(it.key());
  return out;
}

namespace {

// Takes whole numbers too, so 3 reads as 3.0. It writes out only on success, which lets callers
// pass their own output directly.
bool ToFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

// The length must match exactly. A failure can leave out partly written: [1, "a"] sets out[0] and
// then fails, so callers pass a local array.
bool ToFloats(const nlohmann::json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!ToFloat(v[i], out[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool FieldReader::Read(std::string_view field, bool& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  if (!v->is_boolean()) {
    Error(field, "not true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool FieldReader::Read(std::string_view field, int& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  // 3.0 is stored as a floating-point number in JSON, so it is refused here.
  if (!v->is_number_integer()) {
    Error(field, "not a whole number");
    return false;
  }
  // Read wide and checked before narrowing, so 3000000000 is reported instead of wrapping to a
  // negative number.
  long long n = v->get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) {
    Error(field, "out of range");
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool FieldReader::Read(std::string_view field, float& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  if (!ToFloat(*v, out)) {
    Error(field, "not a number");
    return false;
  }
  return true;
}

bool FieldReader::Read(std::string_view field, std::string& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  if (!v->is_string()) {
    Error(field, "not a text");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool FieldReader::Read(std::string_view field, Vector2& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  float f[2];
  if (!ToFloats(*v, f, 2)) {
    Error(field, "not [x, y]");
    return false;
  }
  out = {f[0], f[1]};
  return true;
}

bool FieldReader::Read(std::string_view field, Vector3& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  float f[3];
  if (!ToFloats(*v, f, 3)) {
    Error(field, "not [x, y, z]");
    return false;
  }
  out = {f[0], f[1], f[2]};
  return true;
}

bool FieldReader::Read(std::string_view field, Rect& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  float f[4];
  if (!ToFloats(*v, f, 4)) {
    Error(field, "not [x, y, width, height]");
    return false;
  }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool FieldReader::Read(std::string_view field, Color& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  if (v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so "#RRGGBB" is opaque.
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // i steps over digit pairs after the '#', and i / 2 is the channel. "#FF8000" runs for i =
      // 0, 2 and 4 and gives 1, 128/255 and 0; the nine-character form adds i = 6 for alpha.
      for (size_t i = 0; i + 1 < s.size() && ok; i += 2) {
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0)
          ok = false;
        else
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  } else {
    float f[4];
    // The array form needs all four numbers; [1, 0, 0] is refused.
    if (ToFloats(*v, f, 4)) {
      out = {f[0], f[1], f[2], f[3]};
      return true;
    }
  }
  // Bad text and bad arrays both fall through to this one message.
  Error(field, "not a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
  return false;
}

// Collects into a temporary list, so one bad element fails the whole read and leaves out
// untouched: [1, 2, "x"] read as ints changes nothing. An empty array is valid and empties the
// list. check tests and converts one element.
template <typename T, typename Check>
static bool ReadList(FieldReader& r, std::string_view field, std::vector<T>& out, Check check) {
  const nlohmann::json* v = r.Raw(field);
  if (!v) return false;
  std::vector<T> tmp;
  bool ok = v->is_array();
  if (ok)
    for (auto& e : *v) {
      T t{};
      if (!check(e, t)) {
        ok = false;
        break;
      }
      tmp.push_back(std::move(t));
    }
  if (!ok) {
    r.Error(field, "not a list of the expected values");
    return false;
  }
  out = std::move(tmp);
  return true;
}

bool FieldReader::Read(std::string_view field, std::vector<std::string>& out) {
  return ReadList<std::string>(*this, field, out, [](const nlohmann::json& e, std::string& t) {
    if (!e.is_string()) return false;
    t = e.get<std::string>();
    return true;
  });
}

bool FieldReader::Read(std::string_view field, std::vector<int>& out) {
  return ReadList<int>(*this, field, out, [](const nlohmann::json& e, int& t) {
    if (!e.is_number_integer()) return false;
    long long n = e.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    t = static_cast<int>(n);
    return true;
  });
}

bool FieldReader::Read(std::string_view field, std::vector<float>& out) {
  return ReadList<float>(*this, field, out, [](const nlohmann::json& e, float& t) { return ToFloat(e, t); });
}

bool FieldReader::ReadSprite(std::string_view field, std::shared_ptr<const Sprite>& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  // An explicit null clears the sprite and counts as read, unlike an absent field.
  if (v->is_null()) {
    out = nullptr;
    return true;
  }
  // The contains tests must come before the lookups, because [] on a const JSON object requires
  // the key to exist. The size test refuses extra keys.
  if (!v->is_object() || !v->contains("atlas") || !v->contains("name") || !(*v)["atlas"].is_string() ||
      !(*v)["name"].is_string() || v->size() != 2) {
    Error(field, "not a sprite ({\"atlas\": path, \"name\": sprite})");
    return false;
  }
  const auto& atlas = (*v)["atlas"].get_ref<const std::string&>();
  const auto& name = (*v)["name"].get_ref<const std::string&>();
  auto sprite = Resources::FindAtlasSprite(atlas, name);
  if (!sprite) {
    Error(field, fmt::format("no sprite {} in atlas {}", name, atlas));
    return false;
  }
  out = std::move(sprite);
  return true;
}

bool FieldReader::ReadFont(std::string_view field, std::shared_ptr<const FontFile>& out) {
  const nlohmann::json* v = Raw(field);
  if (!v) return false;
  // Null is refused here, unlike in ReadSprite, so a template cannot clear a font this way.
  if (!v->is_string()) {
    Error(field, "not a font path");
    return false;
  }
  auto font = Resources::LoadFont(v->get_ref<const std::string&>());
  if (!font) {
    Error(field, "no font " + v->get<std::string>());
    return false;
  }
  out = std::move(font);
  return true;
}

// Checks a reference's form and queues it with its resolver; whether the path leads anywhere is
// not tested here. A given value is used instead of looking the field up, and then the field is
// not marked as read by this call.
bool FieldReader::AddRef(std::string_view field, const nlohmann::json* value, RefResolver resolve) {
  const nlohmann::json* v = value ? value : Raw(field);
  if (!v) return false;
  // Succeeds without queueing anything, so the resolver is dropped.
  if (v->is_null()) return true;  // no reference
  if (!v->is_object() || !v->contains("$ref") || !(*v)["$ref"].is_string()) {
    Error(field, "not a reference ({\"$ref\": path})");
    return false;
  }
  // Stays empty when the reference names no component.
  std::string component;
  if (auto it = v->find("component"); it != v->end()) {
    if (!it->is_string()) {
      Error(field, "the reference's component is not a text");
      return false;
    }
    component = it->get<std::string>();
  }
  // Unknown keys are errors, so a misspelt "component" is reported instead of being ignored.
  for (auto it = v->begin(); it != v->end(); ++it)
    if (it.key() != "$ref" && it.key() != "component") {
      Error(field, "unknown reference key " + it.key());
      return false;
    }
  // Comes after the checks, so a malformed reference is reported even when there is no list to
  // queue it in.
  if (!refs_) return false;
  refs_->push_back(
      {site_, std::string(field), (*v)["$ref"].get<std::string>(), std::move(component), std::move(resolve)});
  return true;
}

}  // namespace engine
