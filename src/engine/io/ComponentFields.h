// Field lists: each component type's fields described once, for the template reader, the
// copier of clones and the registry's self-check (every listed field must survive a template
// read and a clone).
//
//   engine::FieldList<Image> fields;
//   fields.Inherit("Graphic-like base registered earlier")   // a base type's fields first
//       .Property("sprite", ...)                             // through a getter and a setter
//       .Member("fillCenter", &Image::fillCenter_)           // a plain data member
//       .Ref("target", &Image::target_);                      // a reference inside the tree
//   engine::RegisterFields<Image>("Image", fields);
//
// Plain values are those FieldReader::Read takes (bool, int, float, text, vectors, colours,
// rectangles, lists). A field the plain forms cannot express is a Custom field with its own
// reader, copier, sample and comparison. State that a clone keeps but no template sets is a
// CopyOnly step. Registering through ComponentRegistry::Register stays available for types
// without a list.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/io/ComponentRegistry.h"

namespace engine {

namespace fields {

// A template value different from `fresh`, for the self-check.
nlohmann::json SampleFor(bool fresh);
nlohmann::json SampleFor(int fresh);
nlohmann::json SampleFor(float fresh);
nlohmann::json SampleFor(const std::string& fresh);
nlohmann::json SampleFor(Vector2 fresh);
nlohmann::json SampleFor(Vector3 fresh);
nlohmann::json SampleFor(Color fresh);
nlohmann::json SampleFor(Rect fresh);
nlohmann::json SampleFor(const std::vector<std::string>& fresh);
nlohmann::json SampleFor(const std::vector<int>& fresh);
nlohmann::json SampleFor(const std::vector<float>& fresh);

// The path from `owner`'s object down to `target` ("." for the object itself), "<null>" for
// none and "<outside>" for an object outside owner's tree: references compare by it, so a
// clone's reference must point into the clone.
std::string PathFrom(const Component& owner, const Object* target);
const Object* ObjectOf(const Object* target);

template <typename R>
std::function<std::string()> TargetName(std::string given) {
  if (!given.empty()) return [given] { return given; };
  if constexpr (std::is_same_v<R, SceneObject>) {
    return [] { return std::string(); };
  } else if constexpr (std::is_same_v<R, Transform>) {
    return [] { return std::string("Transform"); };
  } else {
    return [] { return ComponentRegistry::Instance().NameOf(typeid(R)); };
  }
}

}  // namespace fields

template <typename T>
class FieldList {
 public:
  using Read = std::function<void(T&, FieldReader&)>;
  using Copy = std::function<void(const T&, T&, CloneContext&)>;
  using Same = std::function<bool(const T&, const T&)>;

  // A data member read with FieldReader::Read and copied as it is.
  template <typename V, typename C>
  FieldList& Member(std::string name, V C::*m) {
    return Add(
        name, [name, m](T& c, FieldReader& r) { r.Read(name, c.*m); },
        [m](const T& f, T& t, CloneContext&) { t.*m = f.*m; },
        [m](const T& fresh) { return fields::SampleFor(fresh.*m); }, nullptr,
        [m](const T& a, const T& b) { return a.*m == b.*m; });
  }

  // A value reached through a getter and a setter (member functions or callables).
  template <typename Get, typename Set>
  FieldList& Property(std::string name, Get get, Set set) {
    using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
    return Add(
        name,
        [name, get, set](T& c, FieldReader& r) {
          V v = std::invoke(get, c);
          if (r.Read(name, v)) std::invoke(set, c, v);
        },
        [get, set](const T& f, T& t, CloneContext&) { std::invoke(set, t, V(std::invoke(get, f))); },
        [get](const T& fresh) { return fields::SampleFor(V(std::invoke(get, fresh))); }, nullptr,
        [get](const T& a, const T& b) { return V(std::invoke(get, a)) == V(std::invoke(get, b)); });
  }

  // An enumeration member, by name (from `names`) or number.
  template <typename E, typename C>
  FieldList& Enum(std::string name, E C::*m, const std::vector<std::pair<std::string_view, E>>& names) {
    return EnumProperty(
        std::move(name), [m](const T& c) { return c.*m; }, [m](T& c, E e) { c.*m = e; }, names);
  }
  // An enumeration reached through a getter and a setter.
  template <typename Get, typename Set>
  FieldList& EnumProperty(
      std::string name, Get get, Set set,
      const std::vector<std::pair<std::string_view, std::decay_t<std::invoke_result_t<Get, const T&>>>>&
          names) {
    using E = std::decay_t<std::invoke_result_t<Get, const T&>>;
    std::vector<std::pair<std::string, E>> table;
    for (auto& [n, e] : names) table.emplace_back(std::string(n), e);
    return Add(
        name,
        [name, set, table](T& c, FieldReader& r) {
          const nlohmann::json* v = r.Raw(name);
          if (!v) return;
          if (v->is_number_integer()) {
            std::invoke(set, c, static_cast<E>(v->get<long long>()));
            return;
          }
          if (v->is_string())
            for (auto& [n, e] : table)
              if (n == v->get_ref<const std::string&>()) {
                std::invoke(set, c, e);
                return;
              }
          r.Error(name, "not a known value");
        },
        [get, set](const T& f, T& t, CloneContext&) { std::invoke(set, t, E(std::invoke(get, f))); },
        [get, table](const T& fresh) {
          for (auto& [n, e] : table)
            if (e != E(std::invoke(get, fresh))) return nlohmann::json(n);
          return nlohmann::json(table.empty() ? "" : table.front().first);
        },
        nullptr, [get](const T& a, const T& b) { return E(std::invoke(get, a)) == E(std::invoke(get, b)); });
  }

  // A reference into the template's tree ({"$ref": path, "component": type}); a clone's
  // reference follows into the clone. `target` names the registered type the self-check puts
  // on the referenced object when R is an abstract base.
  template <typename R, typename C>
  FieldList& Ref(std::string name, engine::Ref<R> C::*m, std::string target = "") {
    return Add(
        name, [name, m](T& c, FieldReader& r) { r.ReadRef(name, c.*m); },
        [m](const T& f, T& t, CloneContext& ctx) { t.*m = ctx.Map(f.*m); },
        [](const T&) { return nlohmann::json(); }, fields::TargetName<R>(target),
        [m](const T& a, const T& b) {
          return fields::PathFrom(a, (a.*m).get()) == fields::PathFrom(b, (b.*m).get());
        },
        true);
  }
  template <typename R, typename C>
  FieldList& RefList(std::string name, std::vector<engine::Ref<R>> C::*m, std::string target = "") {
    return Add(
        name, [name, m](T& c, FieldReader& r) { r.ReadRefList(name, c.*m); },
        [m](const T& f, T& t, CloneContext& ctx) {
          (t.*m).clear();
          for (auto& ref : f.*m) (t.*m).push_back(ctx.Map(ref));
        },
        [](const T&) { return nlohmann::json(); }, fields::TargetName<R>(target),
        [m](const T& a, const T& b) {
          if ((a.*m).size() != (b.*m).size()) return false;
          for (size_t i = 0; i < (a.*m).size(); ++i)
            if (fields::PathFrom(a, (a.*m)[i].get()) != fields::PathFrom(b, (b.*m)[i].get())) return false;
          return true;
        },
        true, true);
  }

  // A field with its own reader, copier, self-check sample and comparison.
  FieldList& Custom(std::string name, Read read, Copy copy, std::function<nlohmann::json(const T&)> sample,
                    Same same) {
    return Add(std::move(name), std::move(read), std::move(copy), std::move(sample), nullptr,
               std::move(same));
  }

  // State a clone keeps that no template sets.
  FieldList& CopyOnly(Copy copy) {
    copies_.push_back(std::move(copy));
    return *this;
  }

  // The fields of a registered base type, read and copied before this type's own.
  FieldList& Inherit(std::string baseName) {
    bases_.push_back(std::move(baseName));
    return *this;
  }

  // The reader and copier of the whole list, and the type-erased field descriptions.
  void Fill(ComponentType& t) const {
    std::vector<const ComponentType*> bases;
    for (auto& b : bases_)
      if (const ComponentType* base = ComponentRegistry::Instance().Find(b)) {
        bases.push_back(base);
        t.fields.insert(t.fields.end(), base->fields.begin(), base->fields.end());
      }
    auto self = *this;
    t.read = [bases, self](Component& c, FieldReader& r) {
      for (auto* b : bases)
        if (b->read) b->read(c, r);
      for (auto& f : self.fields_) f.read(static_cast<T&>(c), r);
    };
    t.copy = [bases, self](const Component& from, Component& to, CloneContext& ctx) {
      for (auto* b : bases)
        if (b->copy) b->copy(from, to, ctx);
      for (auto& f : self.fields_) f.copy(static_cast<const T&>(from), static_cast<T&>(to), ctx);
      for (auto& c : self.copies_) c(static_cast<const T&>(from), static_cast<T&>(to), ctx);
    };
    for (auto& f : fields_) {
      FieldInfo info;
      info.name = f.name;
      info.target = f.target;
      bool isRef = f.isRef, isList = f.isList;
      auto target = f.target;
      auto sample = f.sample;
      info.sample = [sample, isRef, isList, target](const Component& fresh) {
        if (!isRef) return sample(static_cast<const T&>(fresh));
        nlohmann::json ref = {{"$ref", "target"}};
        if (std::string name = target ? target() : ""; !name.empty()) ref["component"] = name;
        return isList ? nlohmann::json::array({ref}) : ref;
      };
      auto same = f.same;
      info.same = [same](const Component& a, const Component& b) {
        return same(static_cast<const T&>(a), static_cast<const T&>(b));
      };
      t.fields.push_back(std::move(info));
    }
  }

 private:
  struct Entry {
    std::string name;
    Read read;
    Copy copy;
    std::function<nlohmann::json(const T&)> sample;
    std::function<std::string()> target;
    Same same;
    bool isRef = false;
    bool isList = false;
  };
  FieldList& Add(std::string name, Read read, Copy copy, std::function<nlohmann::json(const T&)> sample,
                 std::function<std::string()> target, Same same, bool isRef = false, bool isList = false) {
    fields_.push_back({std::move(name), std::move(read), std::move(copy), std::move(sample),
                       std::move(target), std::move(same), isRef, isList});
    return *this;
  }
  std::vector<Entry> fields_;
  std::vector<Copy> copies_;
  std::vector<std::string> bases_;
};

// Registers T under `name` from its field list; `add` as in ComponentRegistry::RegisterWith.
template <typename T>
void RegisterFieldsWith(std::string name, std::function<T*(SceneObject&)> add, const FieldList<T>& list) {
  ComponentType t;
  t.name = std::move(name);
  t.type = typeid(T);
  t.add = [add = std::move(add)](SceneObject& o) -> Component* { return add(o); };
  t.find = [](const SceneObject& o) -> Component* { return o.GetComponent<T>(); };
  list.Fill(t);
  ComponentRegistry::Instance().Add(std::move(t));
}
template <typename T>
void RegisterFields(std::string name, const FieldList<T>& list) {
  RegisterFieldsWith<T>(
      std::move(name), [](SceneObject& o) -> T* { return o.AddComponent<T>(); }, list);
}

}  // namespace engine
