// Sorting layers: named drawing bands; a higher value draws later (on top). Renderers and
// canvases name their layer; an unknown name falls back to "Default". The list is the
// client's ten layers unless a test replaces it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Default, fish_back, fish_body, fish_front, fishEffect, Effect, GameUI, GameEffect, UI,
  // UIEffect (values 0 to 9).
  static const std::vector<std::string>& layers();
  static void SetLayers(std::vector<std::string> names);
  static void ResetLayers();

  // The drawing value of a layer name; 0 (Default) for an unknown name.
  static int GetLayerValueFromName(std::string_view name);
  static bool Exists(std::string_view name);
  // The name of a value; "Default" when out of range.
  static std::string LayerName(int value);
};

}  // namespace engine
