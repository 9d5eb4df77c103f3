/*
 * Fills a component's object and transform caches on demand, creates its registration list on
 * first use, and removes those registrations before the subclass's destruction hook runs.
 */
#include "framework/ZvBehaviour.h"

namespace ZvLib {

engine::SceneObject* ZvBehaviour::sceneObject() {
  if (!cacheSceneObject_ && gameObject() && !gameObject()->IsDestroyed()) cacheSceneObject_.Reset(gameObject());
  return cacheSceneObject_ ? cacheSceneObject_.get() : gameObject();
}

engine::Transform* ZvBehaviour::_transform() {
  if (!cacheTransform_ && transform() && !transform()->IsDestroyed()) cacheTransform_.Reset(transform());
  return cacheTransform_ ? cacheTransform_.get() : transform();
}

EventFuncList* ZvBehaviour::funcList() {
  if (!funcList_) funcList_ = std::make_unique<EventFuncList>();
  return funcList_.get();
}

void ZvBehaviour::OnDestroy() {
  // The list is null when funcList() was never called, so there is nothing to remove.
  if (funcList_ && EventSystem::IsCreatedInstance()) EventSystem::UnRegisterList(funcList_.get());
  onDestroy();
}

}  // namespace ZvLib
