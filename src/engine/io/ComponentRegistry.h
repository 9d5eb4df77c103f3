// The component registry: how templates name component types and how their fields are read
// and copied.
//
// Every component type that a template may hold (host components, toolkit components and the
// system's own) registers once under its type name:
//
//   auto& reg = engine::ComponentRegistry::Instance();
//   reg.Register<Image>("Image",
//       [](Image& c, engine::FieldReader& r) {
//         r.Read("color", c.color_);
//         r.ReadSprite("sprite", c.sprite_);
//         r.ReadRef("target", c.target_);     // {"$ref": "window/title", "component": "Text"}
//       },
//       [](const Image& from, Image& to, engine::CloneContext& ctx) {
//         to.color_ = from.color_;
//         to.sprite_ = from.sprite_;
//         to.target_ = ctx.Map(from.target_); // a reference inside the cloned tree follows it
//       });
//
// The reader runs on a freshly added component of an object that is not yet active (no
// creation callback has run); it assigns fields only. A field the reader never asks for is an
// error ("template UIPanel/X: node window/btnClose: Image: unknown field colr"). The copier
// runs when a live object is cloned, after every object and component of the clone exists
// (so Map finds them all), and before any creation callback of the clone.
//
// A type may instead be described by a field list (ComponentFields.h): each field once, from
// which the reader, the copier and the registry's self-check (every listed field survives a
// template read and a clone) are made. Both forms live side by side.
//
// Registration is explicit: each library has one function that registers its types, called
// at start-up (and by tests) before templates are loaded:
//   engine: RegisterUiComponents (toolkit), RegisterRenderComponents (render model);
//   system: ZvLib::RegisterScreenComponents (screen adaptation), ZvLib::RegisterPoolComponents.
// Registering a name again replaces the earlier entry.
//
// The node keys "rect" and "transform" are not components: "rect" is read by the type
// registered as "RectTransform", "transform" by the template itself.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct Sprite;
class FontFile;
class FieldReader;
class CloneContext;

// One field of a component type registered through a field list (ComponentFields.h): what
// the self-check of the registry needs to set it from a template and compare it.
struct FieldInfo {
  std::string name;
  // A template value for the field that differs from its value on a fresh component.
  std::function<nlohmann::json(const Component& fresh)> sample;
  // For a reference: the registered type the referenced child must carry ("Transform" for a
  // transform, "" for a scene object or for no reference). Asked when needed, so that the
  // referenced type may register after the field's own.
  std::function<std::string()> target;
  // Whether two components hold the same value (references: the same place in their trees).
  std::function<bool(const Component&, const Component&)> same;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  // Adds the component to an object (inactive while templates build) and returns it.
  std::function<Component*(SceneObject&)> add;
  // The first live component of this type on an object, or null (for "$ref" with "component").
  std::function<Component*(const SceneObject&)> find;
  std::function<void(Component&, FieldReader&)> read;
  // Null when the type cannot be cloned.
  std::function<void(const Component&, Component&, CloneContext&)> copy;
  // The fields of a type registered through a field list, in order; empty otherwise.
  std::vector<FieldInfo> fields;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <typename T>
  using Reader = std::function<void(T&, FieldReader&)>;
  template <typename T>
  using Copier = std::function<void(const T&, T&, CloneContext&)>;

  template <typename T>
  void Register(std::string name, Reader<T> read, Copier<T> copy) {
    RegisterWith<T>(
        std::move(name), [](SceneObject& o) -> T* { return o.AddComponent<T>(); }, std::move(read),
        std::move(copy));
  }

  // With an own way of adding (a type that the object may already carry, such as a rect
  // transform that replaces the plain transform): `add` returns the component to read into.
  template <typename T>
  void RegisterWith(std::string name, std::function<T*(SceneObject&)> add, Reader<T> read, Copier<T> copy) {
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    t.add = [add = std::move(add)](SceneObject& o) -> Component* { return add(o); };
    t.find = [](const SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    t.read = [read = std::move(read)](Component& c, FieldReader& r) {
      if (read) read(static_cast<T&>(c), r);
    };
    if (copy)
      t.copy = [copy = std::move(copy)](const Component& from, Component& to, CloneContext& ctx) {
        copy(static_cast<const T&>(from), static_cast<T&>(to), ctx);
      };
    Add(std::move(t));
  }

  // Registers a type from its field list (ComponentFields.h): one description of each field
  // serves the template reader, the copier and the registry's self-check.
  void Add(ComponentType t);
  const ComponentType* Find(std::string_view name) const;
  // The registered name of a type, or "" when it has none.
  std::string NameOf(std::type_index type) const;
  // The entry of a component's exact type, or null.
  const ComponentType* FindFor(const Component& c) const;
  std::vector<std::string> Names() const;
  void Unregister(std::string_view name);

  // Layer names that templates may use instead of numbers ("Default" 0, "UI" 5 and the
  // other defaults are there from the start).
  void RegisterLayer(std::string name, int value);
  std::optional<int> Layer(std::string_view name) const;

 private:
  ComponentRegistry();
  std::map<std::string, ComponentType, std::less<>> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
  std::map<std::string, int, std::less<>> layers_;
};

// Reads the fields of one component entry of a template (or the "rect" of a node). Every Read
// marks its field as known, returns false when the field is absent (leaving `out` as it is),
// and reports an error and returns false when the value has the wrong form. Untrusted text
// never throws out of a reader.
class FieldReader {
 public:
  // Where the reading happens, for the errors: template path, node path, component type.
  struct Site {
    std::string templatePath;
    std::string nodePath;
    std::string component;
  };
  // A reference waiting for the whole tree: the resolver gets the target object and the
  // named component type ("" when none was named) and returns an error text or "".
  using RefResolver = std::function<std::string(SceneObject* target, const std::string& component)>;
  struct PendingRef {
    Site site;
    std::string field;
    std::string path;
    std::string component;
    RefResolver resolve;
  };

  FieldReader(const nlohmann::json& fields, Site site, std::vector<std::string>* errors,
              std::vector<PendingRef>* refs);

  bool Read(std::string_view field, bool& out);
  bool Read(std::string_view field, int& out);
  bool Read(std::string_view field, float& out);
  bool Read(std::string_view field, std::string& out);
  bool Read(std::string_view field, Vector2& out);  // [x, y]
  bool Read(std::string_view field, Vector3& out);  // [x, y, z]
  bool Read(std::string_view field, Color& out);    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
  bool Read(std::string_view field, Rect& out);     // [x, y, width, height]
  bool Read(std::string_view field, std::vector<std::string>& out);
  bool Read(std::string_view field, std::vector<int>& out);
  bool Read(std::string_view field, std::vector<float>& out);

  // An enumeration by name (from `names`) or by number.
  template <typename E>
  requires std::is_enum_v<E>
  bool ReadEnum(std::string_view field, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    const nlohmann::json* v = Raw(field);
    if (!v) return false;
    if (v->is_number_integer()) {
      out = static_cast<E>(v->get<long long>());
      return true;
    }
    if (v->is_string()) {
      const auto& s = v->get_ref<const std::string&>();
      for (auto& [n, e] : names)
        if (n == s) {
          out = e;
          return true;
        }
    }
    Error(field, "not a known value");
    return false;
  }

  // {"atlas": "Atlas/Common/Common2", "name": "btn_yellow"}, or null for no sprite.
  bool ReadSprite(std::string_view field, std::shared_ptr<const Sprite>& out);
  // "Fonts/DejaVuSans".
  bool ReadFont(std::string_view field, std::shared_ptr<const FontFile>& out);

  // {"$ref": "window/TextInfo/title", "component": "Text"}: a path from the template's root
  // ("" or "." is the root itself); "component" names a registered type and may be left out
  // (the first component of the field's type is taken). Set once the whole tree is built.
  template <typename T>
  bool ReadRef(std::string_view field, Ref<T>& out) {
    return AddRef(field, nullptr, [&out](SceneObject* target, const std::string& component) {
      return ResolveInto<T>(target, component, out);
    });
  }
  // A list of references: [{"$ref": ...}, ...], in order; missing ones stay null.
  template <typename T>
  bool ReadRefList(std::string_view field, std::vector<Ref<T>>& out) {
    const nlohmann::json* v = Raw(field);
    if (!v) return false;
    if (!v->is_array()) {
      Error(field, "not a list of references");
      return false;
    }
    out.assign(v->size(), Ref<T>());
    for (size_t i = 0; i < v->size(); ++i) {
      Ref<T>* slot = &out[i];  // the vector is not resized again before resolution
      AddRef(field, &(*v)[i], [slot](SceneObject* target, const std::string& component) {
        return ResolveInto<T>(target, component, *slot);
      });
    }
    return true;
  }

  // The raw value of a field (marked as known), or null when absent: for own formats.
  const nlohmann::json* Raw(std::string_view field);
  // Reports an error about a field at this site.
  void Error(std::string_view field, std::string_view message);

  // The fields never asked for (the template builder reports them after the reader ran).
  std::vector<std::string> UnreadFields() const;
  const Site& site() const { return site_; }

 private:
  template <typename T>
  static std::string ResolveInto(SceneObject* target, const std::string& component, Ref<T>& out) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      if (!component.empty()) return "a scene object field takes no component";
      out = Ref<SceneObject>(target);
      return {};
    } else {
      Component* c = nullptr;
      if (component == "Transform") {
        c = target->GetComponent<Transform>();
      } else if (!component.empty()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(component);
        if (!type) return "unknown component " + component;
        c = type->find(*target);
        if (!c) return "no " + component + " on the target";
      } else {
        c = target->GetComponent<T>();
        if (!c) return "no component of the field's type on the target";
      }
      T* t = dynamic_cast<T*>(c);
      if (!t) return component + " does not fit the field";
      out = Ref<T>(t);
      return {};
    }
  }
  bool AddRef(std::string_view field, const nlohmann::json* value, RefResolver resolve);

  const nlohmann::json& fields_;
  Site site_;
  std::vector<std::string>* errors_;
  std::vector<PendingRef>* refs_;
  std::vector<std::string> read_;
};

// The map from the objects and components of a tree being cloned to their copies.
class CloneContext {
 public:
  // The copy of `source` when it lies inside the cloned tree, else `source` itself.
  template <typename T>
  Ref<T> Map(const Ref<T>& source) const {
    T* s = source.get();
    if (!s) return source;
    auto it = map_.find(static_cast<const Object*>(s));
    if (it == map_.end()) return source;
    return Ref<T>(dynamic_cast<T*>(it->second));
  }
  template <typename T>
  T* Map(T* source) const {
    if (!source) return nullptr;
    auto it = map_.find(static_cast<const Object*>(source));
    return it == map_.end() ? source : dynamic_cast<T*>(it->second);
  }
  void Add(const Object* from, Object* to) { map_[from] = to; }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
