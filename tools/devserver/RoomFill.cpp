#include "devserver/RoomFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace devserver {

namespace {

// The most fish on their paths at once (a fish is on its path from its delay for its duration):
// a sweep over the starts and ends, an end counted before a start at the same time.
std::uint32_t Peak(const SceneScript& scene, const std::vector<bool>* kept) {
  std::vector<std::pair<double, int>> events;
  events.reserve(scene.fish.size() * 2);
  for (std::size_t i = 0; i < scene.fish.size(); ++i) {
    if (kept && !(*kept)[i]) continue;
    const SceneFish& f = scene.fish[i];
    events.emplace_back(f.delay, 1);
    events.emplace_back(f.End(), -1);
  }
  std::sort(events.begin(), events.end());
  int now = 0;
  int peak = 0;
  for (const auto& [t, step] : events) {
    now += step;
    peak = std::max(peak, now);
  }
  return static_cast<std::uint32_t>(peak);
}

}  // namespace

RoomFillPlan PlanRoomFill(const SceneScript& scene, std::uint32_t fish) {
  RoomFillPlan plan;
  plan.peak = Peak(scene, nullptr);
  if (scene.fish.empty()) return plan;
  double firstDelay = scene.fish.front().delay;
  for (const SceneFish& f : scene.fish) firstDelay = std::min(firstDelay, f.delay);
  for (const SceneFish& f : scene.fish) {
    if (f.delay == firstDelay) plan.leadIn = std::max(plan.leadIn, f.End());
  }
  // Never at or past the end, which would change the scene at once.
  plan.leadIn = std::min(plan.leadIn, std::max(0.0, scene.totalSeconds - 1.0));
  if (fish >= plan.peak) return plan;

  // The fish in the order they start (table order within a shoal); keeping fish g when the
  // running share passes a whole number there spreads what is kept evenly over every stretch of
  // the timeline and over each shoal's paths. Shares are rounded, so the first guess may pass
  // the number by a fish: the share shrinks until the peak fits.
  std::vector<std::size_t> order(scene.fish.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scene.fish[a].delay < scene.fish[b].delay; });
  std::vector<bool> kept(scene.fish.size(), true);
  for (double share = static_cast<double>(fish) / plan.peak; share > 0; share -= 0.25 / plan.peak) {
    for (std::size_t g = 0; g < order.size(); ++g) {
      kept[order[g]] = std::floor((g + 1) * share) > std::floor(g * share);
    }
    if (Peak(scene, &kept) <= fish) break;
  }
  for (std::size_t i = 0; i < scene.fish.size(); ++i) {
    if (!kept[i]) plan.heldBack.push_back(scene.fish[i].id);
  }
  return plan;
}

}  // namespace devserver
