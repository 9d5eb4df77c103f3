/*
 * Supplies what the field lists need for the self-check: JSON samples that differ from a fresh
 * component's values, and paths that let references in two separate trees be compared by place
 * instead of by address.
 */
#include "engine/io/ComponentFields.h"

namespace engine::fields {

nlohmann::json SampleFor(bool fresh) { return !fresh; }
nlohmann::json SampleFor(int fresh) { return fresh + 7; }
nlohmann::json SampleFor(float fresh) { return fresh + 1.5f; }
nlohmann::json SampleFor(const std::string& fresh) { return fresh + "sample"; }
// The axes get different offsets, so a fresh (0, 0) gives [1, 2] and the two stay distinguishable.
nlohmann::json SampleFor(Vector2 fresh) { return {fresh.x + 1, fresh.y + 2}; }
nlohmann::json SampleFor(Vector3 fresh) { return {fresh.x + 1, fresh.y + 2, fresh.z + 3}; }
nlohmann::json SampleFor(Color fresh) {
  // Multiples of 1/255, so that a field kept in 8 bits per channel reads back the same.
  Color a{51 / 255.f, 102 / 255.f, 153 / 255.f, 204 / 255.f};
  Color b{204 / 255.f, 153 / 255.f, 102 / 255.f, 51 / 255.f};
  // Falls back to the second colour when the fresh one already equals the first, since the sample
  // must differ.
  Color c = fresh == a ? b : a;
  return {c.r, c.g, c.b, c.a};
}
nlohmann::json SampleFor(Rect fresh) { return {fresh.x + 1, fresh.y + 2, fresh.width + 3, fresh.height + 4}; }
nlohmann::json SampleFor(const std::vector<std::string>& fresh) {
  nlohmann::json out = fresh;
  out.push_back("sample");
  return out;
}
nlohmann::json SampleFor(const std::vector<int>& fresh) {
  nlohmann::json out = fresh;
  out.push_back(7);
  return out;
}
nlohmann::json SampleFor(const std::vector<float>& fresh) {
  nlohmann::json out = fresh;
  out.push_back(1.5f);
  return out;
}

// A component stands for its game object, so references to either give the same path.
const Object* ObjectOf(const Object* target) {
  if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject();
  return target;
}

// Climbs from the target and puts each name in front: C under B under the owner's object gives
// "B/C". A target that is no SceneObject skips the loop and counts as outside.
std::string PathFrom(const Component& owner, const Object* target) {
  if (!target) return "<null>";
  const auto* object = dynamic_cast<const SceneObject*>(ObjectOf(target));
  std::string path;
  for (const SceneObject* o = object; o; o = o->parent()) {
    if (o == owner.gameObject()) return path.empty() ? "." : path;
    path = path.empty() ? o->GetName() : o->GetName() + "/" + path;
  }
  return "<outside>";
}

}  // namespace engine::fields
