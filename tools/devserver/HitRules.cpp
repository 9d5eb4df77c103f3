/*
 * Decides which fish a shot catches from the scene script, the set of fish already dead and the
 * scene time, changing none of them. ResolveHit checks each claimed id with FishAlive, then leaves
 * the chance to the caller's draw. Bombs come first, so that the fish they take are not drawn
 * again.
 */
#include "devserver/HitRules.h"

#include <algorithm>

namespace devserver {

namespace {
constexpr std::uint32_t kFreezeBomb = 4;
constexpr std::uint32_t kFullScreen = 6;
// The client's clock runs a round trip behind or ahead of the server's.
constexpr double kSlackSeconds = 2.0;
}  // namespace

bool FishAlive(const GameTables& tables, std::uint32_t sceneId, const std::set<std::uint32_t>& dead,
               std::uint32_t fishId, double seconds, const SceneFish** out) {
  // An unknown scene, a dead fish or an id outside the scene gives false, and *out is then left
  // untouched.
  const SceneScript* scene = tables.scene(sceneId);
  if (!scene || dead.count(fishId)) return false;
  for (const SceneFish& f : scene->fish) {
    if (f.id != fishId) continue;
    // With the slack, a fish whose delay is 10 can be hit from scene second 8.
    if (seconds + kSlackSeconds < f.delay || seconds - kSlackSeconds > f.delay + f.duration) return false;
    *out = &f;
    return true;
  }
  return false;
}

HitOutcome ResolveHit(const GameTables& tables, std::uint32_t sceneId, const std::set<std::uint32_t>& dead,
                      double seconds, const FishStructs::HitFishRequest& request, const CatchDraw& draw) {
  HitOutcome outcome;
  // Ids settled in this request, caught or missed; an id listed twice gets no second chance.
  std::set<std::uint32_t> seen;
  const auto alive = [&](std::uint32_t id, const SceneFish** f) {
    return !seen.count(id) && FishAlive(tables, sceneId, dead, id, seconds, f);
  };
  const auto take = [&](const SceneFish* f) {
    seen.insert(f->id);
    outcome.caught.push_back(f);
  };
  const auto drawn = [&](const SceneFish& f) {
    const FishKind* kind = tables.fishKind(f.typeId);
    return draw(f, kind ? kind->multiple : 1);
  };
  const SceneFish* bomb = nullptr;
  if (request.fishscreendata != 0 && alive(request.fishscreendata, &bomb)) {
    // Marked before the draw, so that a bomb that fails it is not drawn again when fishdata lists
    // it too.
    seen.insert(bomb->id);
    if (drawn(*bomb)) {
      take(bomb);
      const FishKind* kind = tables.fishKind(bomb->typeId);
      if (kind && kind->kind == kFullScreen) {
        for (const FishStructs::FishData& d : request.fishdata) {
          const SceneFish* f = nullptr;
          // Victims need to be alive but get no draw of their own.
          if (alive(d.fishid, &f)) take(f);
        }
      } else if (kind && kind->kind == kFreezeBomb) {
        outcome.freeze = true;
      }
    }
  }
  if (request.fishtypedata != 0 && alive(request.fishtypedata, &bomb)) {
    seen.insert(bomb->id);
    if (drawn(*bomb)) {
      take(bomb);
      const FishKind* kind = tables.fishKind(bomb->typeId);
      const auto targets = ParseIdList(kind ? kind->target : std::string());
      for (const FishStructs::FishData& d : request.fishtypeid) {
        const SceneFish* f = nullptr;
        if (alive(d.fishid, &f) && std::find(targets.begin(), targets.end(), f->typeId) != targets.end())
          take(f);
      }
    }
  }
  for (const FishStructs::FishData& d : request.fishdata) {
    const SceneFish* f = nullptr;
    if (!alive(d.fishid, &f)) continue;
    // Marked even when the draw fails, for the same reason as the bombs.
    seen.insert(f->id);
    if (drawn(*f)) outcome.caught.push_back(f);
  }
  return outcome;
}

}  // namespace devserver
