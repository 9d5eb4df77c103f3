#include "framework/Extension.h"

namespace ZvLib {

engine::SceneObject* Extension::FindChildObj(engine::Transform* transform, std::string_view name, bool autoCreate) {
  if (IsNullOrDestroyed(transform) || name.empty()) return nullptr;
  if (engine::SceneObject* found = transform->gameObject()->FindChild(name)) return found;
  if (!autoCreate) return nullptr;
  // Walk the path, creating each missing level.
  engine::Transform* cur = transform;
  while (!name.empty()) {
    auto slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    if (part.empty()) continue;
    engine::SceneObject* next = cur->gameObject()->FindChild(part);
    if (!next) next = AddChild(cur, part);
    if (!next) return nullptr;
    cur = next->transform();
  }
  return cur == transform ? nullptr : cur->gameObject();
}

engine::SceneObject* Extension::AddChild(engine::Transform* parentTransform, std::string_view objName) {
  if (IsNullOrDestroyed(parentTransform)) return nullptr;
  engine::SceneObject* parent = parentTransform->gameObject();
  engine::SceneObject* child = engine::SceneObject::Create(std::string(objName), parent);
  child->SetLayer(parent->layer());
  child->transform()->SetLocalPosition(engine::Vector3::zero());
  child->transform()->SetLocalScale(engine::Vector3::one());
  return child;
}

void Extension::DestroyChildrens(engine::Transform* t) {
  if (IsNullOrDestroyed(t)) return;
  for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
}

}  // namespace ZvLib
