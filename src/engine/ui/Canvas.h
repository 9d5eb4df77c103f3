// Canvases: the roots of UI trees, their scaling from the design screen and their sorting.
//
// A root canvas (no enabled canvas above it) in a screen-space mode covers the screen (or
// its camera's viewport): its rectangle is the pixel size divided by the scale factor of its
// CanvasScaler, so with the client's scaler (1280 x 720, "expand") the canvas is 1280 wide
// and at least 720 high on narrow screens, 720 high and wider on wide ones, in design units.
// An overlay canvas maps design units onto screen pixels; a camera canvas is placed in front
// of its camera (planeDistance) so that it fills the camera's view.
//
// Sorting: a root canvas, or a nested one with overrideSorting, starts its own drawing batch
// ordered by (sorting layer value, sortingOrder); the rest of the UI draws in hierarchy order
// inside its batch. Overlay batches draw after (over) every camera. Hit testing walks the
// same order backwards (UiEventSystem.h).
//
// Each frame, in the host's render phase (before the end-of-frame routines), every active
// root canvas runs the layout pass of its tree (layout groups, content size fitters) and
// writes the computed local positions into the Transforms.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* cam) { worldCamera_ = Ref<Camera>(cam); }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // No enabled canvas on an ancestor.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Starts its own drawing batch: a root canvas or one with override sorting.
  bool startsBatch() const { return isRootCanvas() || overrideSorting_; }
  // The canvas whose sorting decides this one's place: itself when it starts a batch, else
  // the nearest ancestor that does.
  const Canvas* sortingCanvas() const;
  // A root screen-space canvas: its size and placement follow the screen.
  bool drivesRect() const { return isRootCanvas() && renderMode_ != RenderMode::WorldSpace; }

  // From the root canvas's CanvasScaler; 1 without one.
  float scaleFactor() const;
  // A root screen-space canvas's size in canvas units.
  Vector2 canvasSize() const;
  // The camera through which screen points reach this canvas's tree: null for overlay (and
  // for a camera canvas without a camera, which then acts as an overlay).
  Camera* eventCamera() const;
  // Writes the root canvas's placement (position and scale) into its Transform; only while
  // it is active (a template being built is placed once it is attached and shown).
  void PlaceRoot();
  // A canvas placed as a root that has become nested (a window put under a scene's canvas)
  // gives back the scale it took; its position follows its rectangle again.
  void ReleaseRootPlacement();

  // Active, enabled canvases in the order they were enabled.
  static std::vector<Canvas*> allCanvases();
  // Runs the layout pass of every active root canvas now.
  static void ForceUpdateCanvases();
  // The layout pass of one root canvas's tree.
  void UpdateLayout();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct UiFields;  // template field readers (UiRegistration.cpp)
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  bool overrideSorting_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  int phaseHandler_ = 0;
  bool placedAsRoot_ = false;
};

// Scales a root canvas from the design screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  // The client's rule by default: 1280 x 720, expand.
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0 width, 1 height (MatchWidthOrHeight)
  float scaleFactor = 1;         // ConstantPixelSize

  // The factor for a screen (or viewport) of that pixel size.
  float ComputeScaleFactor(Vector2 pixelSize) const;
};

// Alpha, interaction and hit testing of a subtree. Groups multiply their alpha and combine
// their flags up the tree until one with ignoreParentGroups.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined value for an object (its own groups included), counting only groups that
  // are enabled.
  static float GroupAlpha(const SceneObject* object);
  static bool AllowsRaycast(const SceneObject* object);
  static bool AllowsInteraction(const SceneObject* object);
};

}  // namespace engine::ui
