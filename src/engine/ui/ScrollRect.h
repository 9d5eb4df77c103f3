// A scroll view: a content rectangle moved inside a viewport by dragging.
//
// Dragging moves the content with the pointer along the enabled axes. Past an end the
// content follows with resistance (Elastic: the further out, the less it moves) and springs
// back after the release (elasticity seconds); Clamped stops at the ends; Unrestricted lets
// it go. After the release it glides on (inertia) and slows by decelerationRate per second.
// onValueChanged reports the normalised position (0..1 per axis; 0 = left / bottom) in each
// LateUpdate in which the content moved. The drag hooks are virtual so that subclasses can
// add to them.
#pragma once

#include "engine/ui/UiEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  UIEvent<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c) { content_ = Ref<RectTransform>(c); }
  // Its own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v) { viewport_ = Ref<RectTransform>(v); }
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  // The content's and the viewport's rectangles in the viewport's space.
  Rect ContentBounds();
  Rect ViewBounds();

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  // How far the content must move (along the enabled axes) to be inside the view's ends.
  Vector2 CalculateOffset(Vector2 delta);
  void SetContentAnchoredPosition(Vector2 p);
  static float RubberDelta(float overStretching, float viewSize);

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  Ref<RectTransform> content_, viewport_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  bool havePrev_ = false;
};

}  // namespace engine::ui
