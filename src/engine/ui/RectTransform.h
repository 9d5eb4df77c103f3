// The rectangle of a UI object, placed relative to its parent's rectangle.
//
// The object keeps its engine Transform; a RectTransform beside it holds the anchors, pivot,
// anchored position and size delta and computes from them, on every read, the rectangle
// (so resizing a parent is seen at once) and the local position it writes into the Transform.
// A parent without a RectTransform counts as a zero rectangle at its origin. The rectangle of
// a root canvas is the canvas's size (Canvas.h), whatever its own fields say.
//
//   size            = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot position  = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                     + anchoredPosition            (the Transform's local x, y)
//   rect            = (-pivot * size, size) in the object's own space
//
// The Transform's local x, y and the anchored position stay one value: when something else
// moves the Transform (a tween, SetLocalPosition, SetPosition, a re-parent that keeps the world
// position), the next read or sync takes the move into the anchored position against the
// parent's rectangle of that moment, so the layout pass keeps the move instead of undoing it.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Color.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const {
    AdoptTransformMove();
    return anchoredPosition_;
  }
  Vector3 anchoredPosition3D() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(Vector3 v);
  void SetSizeDelta(Vector2 v);
  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const {
    AdoptTransformMove();
    return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
  }
  Vector2 offsetMax() const {
    AdoptTransformMove();
    return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  Rect rect() const;
  // The rectangle this one would have inside a parent rectangle.
  Rect RectIn(const Rect& parent) const;
  // The parent's rectangle in the parent's space (zero at its origin without one).
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;
  // Stretches or sets the size along an axis keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge and places the rectangle inset from it with that size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The local position the fields give (x, y; z from the Transform), and writing it into the
  // Transform. Reads through this class never need it; world-space users (Transform
  // positions, hit tests) call SyncTransform or the canvas's layout pass does it each frame.
  Vector3 ComputedLocalPosition() const;
  void SyncTransform();
  // Syncs this object and its ancestors up to the top RectTransform, so that Transform
  // world positions of this object are current.
  void SyncChain();
  // Syncs every RectTransform in the subtree (pre-order), passing each rectangle down.
  void SyncTree();

  // World corners: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vector3 out[4]);

  // The point's position in this rectangle's space, for a screen point (pixels) seen by the
  // camera of its canvas (null: a screen-overlay canvas, world = screen pixels).
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rt, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(RectTransform* rt, Vector2 screenPoint, const Camera* cam);
  // Screen position (pixels) of a world point through a camera (null: the world is pixels).
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
  // World point on the rectangle's plane under a screen point.
  static bool ScreenPointToWorldPointInRectangle(RectTransform* rt, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);

  // The RectTransform of an object, added when it has none.
  static RectTransform* Ensure(SceneObject* object);

 private:
  void SyncTreeIn(const Rect& parent);
  Vector3 LocalPositionIn(const Rect& parent) const;
  // The point of the parent's rectangle that the anchored position is measured from.
  Vector2 AnchorReferenceIn(const Rect& parent) const;
  // Writes a local position computed from the fields, remembering it as this class's own.
  void WriteLocalPosition(Vector3 p);
  // Takes a move of the Transform made since the last own write into the anchored position.
  void AdoptTransformMove() const;
  // A placement that no longer follows the fields (a root canvas places itself).
  void ForgetWrittenPosition() { written_ = false; }

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  // The local x, y this class last wrote into the Transform, while `written_`.
  mutable Vector2 writtenPosition_;
  mutable bool written_ = false;
};

}  // namespace engine::ui
