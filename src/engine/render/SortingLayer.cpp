/*
 * Keeps the ordered list of layer names, where a name's index is its drawing value. Lookups scan
 * the list from the front, so of two equal names the first one counts.
 */
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
std::vector<std::string> DefaultLayers() {
  return {"Default", "fish_back", "fish_body",  "fish_front", "fishEffect",
          "Effect",  "GameUI",    "GameEffect", "UI",         "UIEffect"};
}
// Built on first use, so it is ready even for code that runs during static initialisation.
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers = DefaultLayers();
  return layers;
}
}  // namespace

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

void SortingLayer::SetLayers(std::vector<std::string> names) {
  // The list must never be empty: LayerName falls back to front().
  if (names.empty()) names.push_back("Default");
  Layers() = std::move(names);
}

void SortingLayer::ResetLayers() { Layers() = DefaultLayers(); }

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  const auto& l = Layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return 0;
}

bool SortingLayer::Exists(std::string_view name) {
  for (const auto& n : Layers())
    if (n == name) return true;
  return false;
}

std::string SortingLayer::LayerName(int value) {
  const auto& l = Layers();
  // With the ten default layers, -1 and 10 both give "Default".
  if (value < 0 || value >= static_cast<int>(l.size())) return l.front();
  return l[static_cast<size_t>(value)];
}

}  // namespace engine
