/*
 * Parses JSON templates into trees of nodes and builds live scene objects, either from such a tree
 * or by cloning an existing object. Parsing collects messages and carries on past most faults,
 * then checks the references once the whole tree is there. Both Instantiate functions build under
 * a detached, inactive root, link references or copy fields after every object exists, and leave
 * it to Finish to attach, log and activate. That order matters: creation callbacks must not meet a
 * half-built tree.
 */
#include "engine/io/Template.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"

namespace engine {

namespace {

constexpr const char* kFormat = "template/1";

// How a node is named in errors: its path, or the root's own name.
std::string NodeLabel(const TemplateNode& n) { return n.path.empty() ? n.name : n.path; }

// The state of one Parse call. Faults are reported through Error, which drops them when no list
// was given, and the methods go on with the rest, so one run reports as many faults as it can.
struct Parser {
  std::string file;
  std::vector<std::string>* errors;

  void Error(const std::string& node, std::string_view message) {
    if (errors) errors->push_back(fmt::format("template {}: node {}: {}", file, node, message));
  }

  // Writes out only when all three are numbers, so a faulty vector leaves the node's default
  // whole.
  bool Vec3(const nlohmann::json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    float f[3];
    for (size_t i = 0; i < 3; ++i) {
      if (!v[i].is_number()) return false;
      f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2]};
    return true;
  }

  // Returns false just when the value is not an object, and the caller then drops the child. Other
  // faults are reported and leave the field at its default, so the node is kept.
  bool Node(const nlohmann::json& j, const std::string& parentPath, bool isRoot, TemplateNode& n) {
    if (!j.is_object()) {
      Error(parentPath.empty() ? "(root)" : parentPath, "a node is not an object");
      return false;
    }
    // Read ahead of the loop, because the JSON object hands out its keys sorted: "active" and
    // "children" come before "name", and both the messages and the children's paths need it.
    if (auto it = j.find("name"); it != j.end() && it->is_string()) n.name = it->get<std::string>();
    // The root's path stays empty, so paths are relative to it: a child A has "A" and its child B
    // has "A/B", the form that references use.
    if (!isRoot) n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    const std::string label = NodeLabel(n).empty() ? "(unnamed)" : NodeLabel(n);
    if (n.name.empty()) Error(label, "no name");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const nlohmann::json& v = it.value();
      if (k == "name") {
        if (!v.is_string()) Error(label, "name is not a text");
      } else if (k == "active") {
        if (v.is_boolean())
          n.active = v.get<bool>();
        else
          Error(label, "active is not true or false");
      } else if (k == "layer") {
        // Takes whole numbers from 0 to 31; 5.0 counts as a fraction type and is an error. A name
        // is looked up now, so layer names have to be registered before the template is parsed.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 32) {
          n.layer = v.get<int>();
        } else if (v.is_string()) {
          auto layer = ComponentRegistry::Instance().Layer(v.get_ref<const std::string&>());
          if (layer)
            n.layer = *layer;
          else
            Error(label, "unknown layer " + v.get<std::string>());
        } else {
          Error(label, "layer is not a layer name or number 0..31");
        }
      } else if (k == "tag") {
        if (v.is_string())
          n.tag = v.get<std::string>();
        else
          Error(label, "tag is not a text");
      } else if (k == "rect") {
        // Kept as raw JSON; its fields are read at build time by the reader of RectTransform.
        if (v.is_object())
          n.rect = v;
        else
          Error(label, "rect is not an object");
      } else if (k == "transform") {
        Transform(v, label, n);
      } else if (k == "components") {
        Components(v, label, n);
      } else if (k == "children") {
        if (!v.is_array()) {
          Error(label, "children is not a list");
          continue;
        }
        for (auto& c : v) {
          TemplateNode child;
          // Children keep the order of the list, and a rejected child leaves no gap.
          if (Node(c, n.path, false, child)) n.children.push_back(std::move(child));
        }
      } else {
        Error(label, "unknown key " + k);
      }
    }
    // Reported, but both are kept; BuildNode then applies the transform first and the rect after
    // it.
    if (n.rect && n.hasTransform) Error(label, "both rect and transform");
    return true;
  }

  void Transform(const nlohmann::json& v, const std::string& label, TemplateNode& n) {
    if (!v.is_object()) {
      Error(label, "transform is not an object");
      return;
    }
    // Set even for an empty object; fields that are not given keep the node's defaults, and
    // BuildNode applies all three.
    n.hasTransform = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      Vector3* dst = nullptr;
      if (it.key() == "localPosition")
        dst = &n.localPosition;
      else if (it.key() == "localEuler")
        dst = &n.localEuler;
      else if (it.key() == "localScale")
        dst = &n.localScale;
      if (!dst)
        Error(label, "transform: unknown field " + it.key());
      else if (!Vec3(it.value(), *dst))
        Error(label, "transform." + it.key() + ": not [x, y, z]");
    }
  }

  // An entry is left out when it has no type, when its type is not registered or when its
  // "enabled" is not a boolean; the others keep their order. Component types must therefore be
  // registered before parsing.
  void Components(const nlohmann::json& v, const std::string& label, TemplateNode& n) {
    if (!v.is_array()) {
      Error(label, "components is not a list");
      return;
    }
    for (auto& c : v) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error(label, "a component entry without a type");
        continue;
      }
      TemplateComponent tc;
      tc.type = c["type"].get<std::string>();
      if (!ComponentRegistry::Instance().Find(tc.type)) {
        Error(label, "unknown component " + tc.type);
        continue;
      }
      // Starts as an empty object, not null, so a component with nothing but a type still hands
      // its reader an object.
      tc.fields = nlohmann::json::object();
      bool ok = true;
      for (auto it = c.begin(); it != c.end(); ++it) {
        if (it.key() == "type") continue;
        // "enabled" belongs to every component and is taken out here; left among the fields it
        // would go to the type's own reader.
        if (it.key() == "enabled") {
          if (it.value().is_boolean())
            tc.enabled = it.value().get<bool>();
          else {
            Error(label, tc.type + ".enabled: not true or false");
            ok = false;
          }
          continue;
        }
        tc.fields[it.key()] = it.value();
      }
      if (ok) n.components.push_back(std::move(tc));
    }
  }
};

// Every node counts as having a Transform, and a rect implies a RectTransform, though neither
// stands in the component list.
bool NodeHasComponent(const TemplateNode& n, std::string_view type) {
  if (type == "Transform") return true;
  if (type == "RectTransform" && n.rect) return true;
  for (auto& c : n.components)
    if (c.type == type) return true;
  return false;
}

// Checks every reference found in a value against the tree.
void CheckRefs(const Template& t, const TemplateNode& n, const std::string& where, const nlohmann::json& v,
               std::vector<std::string>* errors) {
  // Lists and nested objects are searched to any depth, while where stays the outer "Type.field"
  // under which a fault is reported.
  if (v.is_array()) {
    for (auto& e : v) CheckRefs(t, n, where, e, errors);
    return;
  }
  if (!v.is_object()) return;
  // An object with a text "$ref" is a reference and is not searched further. One whose "$ref" is
  // no text is treated as plain data.
  if (auto it = v.find("$ref"); it != v.end() && it->is_string()) {
    const std::string path = it->get<std::string>();
    const TemplateNode* target = t.FindNode(path);
    auto fail = [&](const std::string& m) {
      if (errors)
        errors->push_back(
            fmt::format("template {}: node {}: {}: {}", t.resourcePath, NodeLabel(n), where, m));
    };
    // Without a "component" the target just has to exist; with one, the target node must also
    // carry that type. Transform is accepted even when the registry does not list it.
    if (!target) {
      fail("broken reference " + path);
    } else if (auto c = v.find("component"); c != v.end() && c->is_string()) {
      const std::string& type = c->get_ref<const std::string&>();
      if (!ComponentRegistry::Instance().Find(type) && type != "Transform")
        fail("unknown component " + type + " in reference " + path);
      else if (!NodeHasComponent(*target, type))
        fail("reference " + path + " has no " + type);
    }
    return;
  }
  for (auto it = v.begin(); it != v.end(); ++it) CheckRefs(t, n, where, it.value(), errors);
}

// Runs after the whole tree is parsed, since a reference may name a node that comes later in the
// text.
void CheckTree(const Template& t, const TemplateNode& n, std::vector<std::string>* errors) {
  for (auto& c : n.components)
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
      CheckRefs(t, n, c.type + "." + it.key(), it.value(), errors);
  for (auto& ch : n.children) CheckTree(t, ch, errors);
}

}  // namespace

// Null when the text is not a JSON object, has another format or has no root object. Other faults,
// such as an unknown key or a broken reference, add messages and still give a template, so callers
// that need a faultless one must look at errors too.
std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string resourcePath,
                                                std::vector<std::string>* errors) {
  // Returns null so that a fatal fault can be reported and returned in one statement; the unknown
  // key check calls it without returning and goes on.
  auto fail = [&](const std::string& m) {
    if (errors) errors->push_back(fmt::format("template {}: {}", resourcePath, m));
    return nullptr;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object()) return fail("not an object");
  if (auto f = j.find("format"); f == j.end() || !f->is_string() || f->get<std::string>() != kFormat)
    return fail(fmt::format("format is not \"{}\"", kFormat));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "format" && it.key() != "root") fail("unknown key " + it.key());
  auto r = j.find("root");
  if (r == j.end() || !r->is_object()) return fail("no root node");
  auto t = std::make_shared<Template>();
  t->resourcePath = resourcePath;
  Parser p{resourcePath, errors};
  // The result can be ignored: false means that the value is not an object, which was checked
  // above.
  p.Node(*r, "", true, t->root_);
  // The asset's name is the root node's name, not the file's.
  t->name = t->root_.name;
  CheckTree(*t, t->root_, errors);
  return t;
}

// Walks one name at a time: "A/B" looks for A below the root, then B below A. Empty parts are
// skipped, so "", "/" and "." give the root and "A//B" equals "A/B". The pointer is into this
// template and lives as long as it does.
const TemplateNode* Template::FindNode(std::string_view path) const {
  const TemplateNode* cur = &root_;
  if (path == ".") return cur;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const TemplateNode* next = nullptr;
    // Among children of the same name the first wins; the later ones cannot be reached by path.
    for (auto& c : cur->children)
      if (c.name == part) {
        next = &c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

// ---- building ----

namespace {

// Runs a reader or copier: an exception from a faulty value becomes an error of the copy.
void Contained(std::vector<std::string>& errors, const std::string& where, const std::function<void()>& fn) {
  // What fn did before it threw stays in place; the build goes on with the next component.
  try {
    fn();
  } catch (const std::exception& e) {
    errors.push_back(where + ": " + e.what());
  }
}

// Treats the root's spellings like FindNode: an empty path, "." and slashes alone give the root
// itself. Other paths go to FindChild of the built object.
SceneObject* ResolvePath(SceneObject* root, std::string_view path) {
  bool self = path.empty() || path == ".";
  if (!self) {
    self = true;
    for (char c : path)
      if (c != '/') self = false;
  }
  return self ? root : root->FindChild(path);
}

void ReadInto(Component& c, const nlohmann::json& fields, FieldReader::Site site, const ComponentType& type,
              std::vector<std::string>& errors, std::vector<FieldReader::PendingRef>& refs) {
  // Built before site is moved into the reader, which leaves it empty.
  const std::string where =
      fmt::format("template {}: node {}: {}", site.templatePath, site.nodePath, site.component);
  FieldReader reader(fields, std::move(site), &errors, &refs);
  // References met while reading are collected in refs, not resolved, because their targets may
  // not be built yet.
  Contained(errors, where, [&] { type.read(c, reader); });
  // Must follow the read: a field counts as unknown when the reader did not ask for it.
  for (auto& f : reader.UnreadFields()) errors.push_back(where + ": unknown field " + f);
}

// Builds depth first: the object, its components in listed order, then its children. A component
// that cannot be added is skipped, and the rest of the node is still built.
SceneObject* BuildNode(const Template& t, const TemplateNode& n, SceneObject* parent,
                       std::vector<std::string>& errors, std::vector<FieldReader::PendingRef>& refs) {
  SceneObject* o = SceneObject::Create(n.name, parent);
  // The root's own active value is not used here; Finish applies it at the end.
  if (!parent)
    o->SetActive(false);  // the root stays inactive until the tree is complete
  else
    o->SetActive(n.active);  // inside an inactive root: no callbacks
  o->SetLayer(n.layer);
  o->SetTag(n.tag);
  const std::string label = NodeLabel(n);
  if (n.hasTransform) {
    o->transform()->SetLocalPosition(n.localPosition);
    o->transform()->SetLocalEulerAngles(n.localEuler);
    o->transform()->SetLocalScale(n.localScale);
  }
  auto& registry = ComponentRegistry::Instance();
  // Added before the listed components, so that they find the rect in place when they are added.
  if (n.rect) {
    if (const ComponentType* rt = registry.Find("RectTransform")) {
      Component* c = rt->add(*o);
      if (c) ReadInto(*c, *n.rect, {t.resourcePath, label, "RectTransform"}, *rt, errors, refs);
    } else {
      errors.push_back(
          fmt::format("template {}: node {}: unknown component RectTransform", t.resourcePath, label));
    }
  }
  for (auto& tc : n.components) {
    const ComponentType* type = registry.Find(tc.type);
    if (!type) {
      errors.push_back(
          fmt::format("template {}: node {}: unknown component {}", t.resourcePath, label, tc.type));
      continue;
    }
    Component* c = type->add(*o);
    if (!c) continue;
    // Switched off before the fields are read and well before the tree is activated, so the
    // component does not start out enabled.
    if (!tc.enabled) c->SetEnabled(false);
    ReadInto(*c, tc.fields, {t.resourcePath, label, tc.type}, *type, errors, refs);
  }
  for (auto& ch : n.children) BuildNode(t, ch, o, errors, refs);
  return o;
}

// The order is fixed: attach, log, then activate, so that callbacks run with the parent set and
// the references filled in. Messages are logged even when the caller gave no list.
void Finish(SceneObject* root, SceneObject* parent, bool active, std::vector<std::string>& local,
            std::vector<std::string>* errors) {
  // A parent that is already destroyed is ignored, and the new object stays without one.
  if (parent && !parent->IsDestroyed()) root->SetParent(parent);
  for (auto& e : local) Console::Error(e, root);
  if (errors) errors->insert(errors->end(), local.begin(), local.end());
  root->SetActive(active);  // creation callbacks, parent first
}

}  // namespace

// Faults do not stop the build: a broken reference or a reader that throws gives a message, and
// the object is still returned.
SceneObject* Instantiate(const Template& source, SceneObject* parent, std::vector<std::string>* errors) {
  std::vector<std::string> local;
  std::vector<FieldReader::PendingRef> refs;
  SceneObject* root = BuildNode(source, source.root(), nullptr, local, refs);
  // Waits until the whole tree exists: a field of the first child may name the second, which was
  // not there when the field was read.
  for (auto& r : refs) {
    const std::string where = fmt::format("template {}: node {}: {}.{}", r.site.templatePath, r.site.nodePath,
                                          r.site.component, r.field);
    // Paths start at this copy's root, so two copies of one template each refer to their own
    // objects.
    SceneObject* target = ResolvePath(root, r.path);
    if (!target) {
      local.push_back(where + ": broken reference " + r.path);
      continue;
    }
    std::string err;
    // An empty text means success. When resolve throws, err stays empty and Contained adds the
    // message, so a fault is reported once.
    Contained(local, where, [&] { err = r.resolve(target, r.component); });
    if (!err.empty()) local.push_back(fmt::format("{}: reference {}: {}", where, r.path, err));
  }
  Finish(root, parent, source.root().active, local, errors);
  return root;
}

namespace {

// A field copy put off until all objects exist. The text for messages is made in advance, since
// the node's path is known only during the walk.
struct CopyJob {
  const Component* from;
  Component* to;
  const ComponentType* type;
  std::string where;
};

// Mirrors the source tree without copying component fields: it creates the objects and empty
// components, notes each pair in ctx and queues the copies. Destroyed components and children are
// left out.
SceneObject* CloneNode(const SceneObject& src, SceneObject* parent, const std::string& rootName,
                       const std::string& path, CloneContext& ctx, std::vector<CopyJob>& jobs,
                       std::vector<std::string>& errors) {
  SceneObject* o = SceneObject::Create(src.GetName(), parent);
  if (!parent)
    o->SetActive(false);
  else
    o->SetActive(src.activeSelf());
  o->SetLayer(src.layer());
  o->SetTag(src.tag());
  o->transform()->SetLocalPosition(src.transform()->localPosition());
  o->transform()->SetLocalRotation(src.transform()->localRotation());
  o->transform()->SetLocalScale(src.transform()->localScale());
  // Pairs of original and copy let the copy functions turn a pointer inside the source tree into
  // its counterpart in the clone.
  ctx.Add(&src, o);
  ctx.Add(src.transform(), o->transform());
  auto& registry = ComponentRegistry::Instance();
  for (Component* c : src.components()) {
    if (c->IsDestroyed()) continue;
    const ComponentType* type = registry.FindFor(*c);
    // Skipped without a message, as position, rotation and scale are already set; a transform of a
    // registered type goes on like any other component.
    if (c == src.transform() && !type) continue;  // the plain transform is copied above
    const std::string where = fmt::format("clone of {}: node {}", rootName, path.empty() ? rootName : path);
    if (!type) {
      errors.push_back(fmt::format("{}: component type {} is not registered", where, typeid(*c).name()));
      continue;
    }
    // Checked before adding, so that a type without a copy function leaves no component with
    // default values on the clone.
    if (!type->copy) {
      errors.push_back(fmt::format("{}: {} cannot be cloned", where, type->name));
      continue;
    }
    Component* to = type->add(*o);
    if (!to) continue;
    ctx.Add(c, to);
    if (!c->enabled()) to->SetEnabled(false);
    // Queued, not run: this component may point to an object further on in the walk, which is not
    // in ctx yet.
    jobs.push_back({c, to, type, where + ": " + type->name});
  }
  for (int i = 0; i < src.childCount(); ++i) {
    SceneObject* ch = src.GetChild(i);
    if (!ch || ch->IsDestroyed()) continue;
    // Paths in messages leave out the root's name: its child A is "A" and that one's child B is
    // "A/B"; the root itself shows as its own name.
    CloneNode(*ch, o, rootName, path.empty() ? ch->GetName() : path + "/" + ch->GetName(), ctx, jobs, errors);
  }
  return o;
}

}  // namespace

// Null only for a destroyed original. The clone stays detached until Finish, so the walk does not
// meet it even when the parent is the original or lies inside it.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, std::vector<std::string>* errors) {
  if (original.IsDestroyed()) return nullptr;
  std::vector<std::string> local;
  std::vector<CopyJob> jobs;
  CloneContext ctx;
  SceneObject* root = CloneNode(original, nullptr, original.GetName(), "", ctx, jobs, local);
  // Runs after CloneNode has filled ctx for the whole tree. A copy that throws costs that
  // component the rest of its fields, and the next job still runs.
  for (auto& j : jobs) Contained(local, j.where, [&] { j.type->copy(*j.from, *j.to, ctx); });
  // Uses the original's own active flag, not its parents' state: a clone of an active object under
  // an inactive parent is itself set active.
  Finish(root, parent, original.activeSelf(), local, errors);
  return root;
}

}  // namespace engine
