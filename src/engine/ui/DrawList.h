// What is drawn, in drawing order (first drawn first, so later items cover earlier ones),
// for the window backend to walk each frame and for the UI hit test to walk backwards.
//
// Cameras draw in rising depth. Within a camera, its world sprite renderers (of the object
// layers it shows) and the batches of the screen-space canvases bound to it are sorted by
// (sorting layer value, sorting order); at a tie sprites go first, then the order they were
// found in the scene tree. Screen-overlay canvases draw after every camera, by (sorting layer
// value, sorting order, tree order). A batch is a canvas that starts one (a root canvas or
// one with override sorting): its graphics in hierarchy order, without the subtrees of the
// nested batches. World renderers (particles, lines, text meshes) sort like sprites, after
// them at a tie. A scene being unloaded (Scene::isUnloading) is left out: its objects, its
// cameras and the canvases bound to those cameras are neither drawn nor hit.
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct UiBatch {
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;  // null for overlay canvases
  int layer = 0;
  int order = 0;
  int seq = 0;  // tree order
  std::vector<Graphic*> graphics;
};

struct DrawItem {
  // World: a particle system, line or text mesh.
  enum class Kind { Sprite, Graphic, World };
  Kind kind = Kind::Sprite;
  Camera* camera = nullptr;  // null: screen overlay
  SpriteRenderer* sprite = nullptr;
  Graphic* graphic = nullptr;
  WorldRenderer* world = nullptr;
  Canvas* canvas = nullptr;
  // The clip rectangles (RectMask2D, Mask) above a graphic, outermost first.
  std::vector<RectTransform*> clips;
};

// The cameras that draw, in rising depth.
std::vector<Camera*> DrawnCameras();
// UI batches in drawing order. Pointers are valid for the current callback.
std::vector<UiBatch> CollectUiBatches();
// The whole frame's draw list. Graphics of a Mask that hides its own graphic are left out.
std::vector<DrawItem> BuildDrawList();

}  // namespace engine::ui
