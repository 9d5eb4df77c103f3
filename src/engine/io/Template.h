// Templates: trees of scene objects kept as JSON ("X.tpl.json" under assets/), and the
// building of live objects from them or from other live objects.
//
// Format:
//   {"format": "template/1",
//    "root": {"name": "MessageNotify", "active": true, "layer": "UI", "tag": "Untagged",
//             "rect": {"anchorMin": [0.5, 0.5], "sizeDelta": [1280, 720]},      (or)
//             "transform": {"localPosition": [0, 0, 0], "localEuler": [0, 0, 0], "localScale": [1, 1, 1]},
//             "components": [{"type": "Image", "enabled": true, "color": "#000000B0"}, ...],
//             "children": [ ...nodes... ]}}
// A node has a rect (read by the registered "RectTransform") or a transform, not both.
// Component entries name a registered type (ComponentRegistry.h) and carry its fields.
// References: {"$ref": "window/title", "component": "Text"}, a path from the root.
// Sprites: {"atlas": "Atlas/Common/Common2", "name": "btn_yellow"}; fonts: "Fonts/DejaVuSans".
//
// Errors name the file and the node: "template UIPanel/X: node window/btnClose: unknown
// component Buton". Parsing checks the structure, the component types, the references'
// paths and their component names; the fields are checked while a copy is built.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/math/Vector.h"

namespace engine {

struct ComponentType;

struct TemplateComponent {
  std::string type;
  bool enabled = true;
  nlohmann::json fields;  // the entry without "type" and "enabled"
};

struct TemplateNode {
  std::string name;
  std::string path;  // from the root: "" for the root, "window/btnClose" below it
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  std::optional<nlohmann::json> rect;
  bool hasTransform = false;
  Vector3 localPosition;
  Vector3 localEuler;
  Vector3 localScale = Vector3::one();
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

class Template : public Asset {
 public:
  // Parses a template's text. Null when it is no template at all (not JSON, no root);
  // smaller faults are appended to `errors` and the faulty part is left out.
  static std::shared_ptr<const Template> Parse(std::string_view text, std::string resourcePath,
                                               std::vector<std::string>* errors);
  const TemplateNode& root() const { return root_; }
  // The node at a path from the root ("" is the root), or null.
  const TemplateNode* FindNode(std::string_view path) const;

 private:
  TemplateNode root_;
};

// Builds a copy of a template: the tree is built inactive with every component added and its
// fields read, references are resolved, the root is attached under `parent` (or at the root
// of the active scene), and then the root takes the template's active flag, so that creation
// callbacks run parent first and an inactive node's subtree waits for its first activation.
// Errors (unknown fields, broken references) are logged and appended to `errors`; the copy is
// built without the faulty parts. The copy keeps the template's name.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr,
                         std::vector<std::string>* errors = nullptr);

// Builds a copy of a live object and its subtree the same way: names, active flags, layers,
// tags, transforms and every component's fields through the registry's copiers; references
// into the copied tree point into the copy, others stay as they are. A component type that
// is not registered (or has no copier) is left out with an error. The copy keeps the name.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                         std::vector<std::string>* errors = nullptr);

}  // namespace engine
