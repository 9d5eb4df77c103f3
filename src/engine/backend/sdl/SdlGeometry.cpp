/*
 * RenderGeometry is the entry point: for a software renderer with a texture it turns the texture's
 * size into an area limit and has SplitLargeTriangles build a cut copy of the mesh. That function
 * first looks for one oversized triangle and reports false if there is none. Otherwise Emit cuts
 * recursively, with Area deciding when to stop and Mid making the new corners. Meshes that need no
 * cutting go to SDL as they came.
 */
#include "engine/backend/sdl/SdlGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdlgeometry {

namespace {

// The absolute value gives the same area for either winding.
double Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const double cross = (static_cast<double>(b.position.x) - a.position.x) * (c.position.y - a.position.y) -
                       (static_cast<double>(c.position.x) - a.position.x) * (b.position.y - a.position.y);
  return std::abs(cross) / 2;
}

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
  // The sum is taken as int so it cannot wrap, and halves round up: 10 and 13 give 12.
  auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((static_cast<int>(x) + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
           avg(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

void Emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double maxArea, int depth,
          std::vector<SDL_Vertex>& outV, std::vector<int>& outI) {
  // The depth limit ends the recursion even if the piece is still too large. Each level quarters
  // the area: with a limit of 100, a triangle of 1000 goes to 250, then 62.5, giving 16 pieces.
  if (depth <= 0 || Area(a, b, c) <= maxArea) {
    const int base = static_cast<int>(outV.size());
    outV.push_back(a);
    outV.push_back(b);
    outV.push_back(c);
    outI.insert(outI.end(), {base, base + 1, base + 2});
    return;
  }
  // Three corner pieces and the middle one, all keeping the winding of the original.
  const SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  Emit(a, ab, ca, maxArea, depth - 1, outV, outI);
  Emit(ab, b, bc, maxArea, depth - 1, outV, outI);
  Emit(ca, bc, c, maxArea, depth - 1, outV, outI);
  Emit(ab, bc, ca, maxArea, depth - 1, outV, outI);
}

}  // namespace

double MaxTriangleArea(int textureWidth, int textureHeight) {
  // The longer side decides, and the 1 prevents division by zero: a 2048 by 512 texture allows
  // 8192 pixels.
  return kSafeAreaTexels / std::max({1, textureWidth, textureHeight});
}

bool SplitLargeTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         double maxArea, std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices,
                         int maxDepth) {
  outVertices.clear();
  outIndices.clear();
  // Null marks an index outside the vertex array; a triangle with such a corner is left out of the
  // cut copy.
  auto at = [&](int k) -> const SDL_Vertex* {
    const int i = indices ? indices[k] : k;
    return i >= 0 && i < vertexCount ? &vertices[i] : nullptr;
  };
  const int count = indices ? indexCount : vertexCount;
  bool large = false;
  for (int k = 0; k + 2 < count && !large; k += 3) {
    const SDL_Vertex *a = at(k), *b = at(k + 1), *c = at(k + 2);
    large = a && b && c && Area(*a, *b, *c) > maxArea;
  }
  if (!large) return false;
  for (int k = 0; k + 2 < count; k += 3) {
    const SDL_Vertex *a = at(k), *b = at(k + 1), *c = at(k + 2);
    if (a && b && c) Emit(*a, *b, *c, maxArea, maxDepth, outVertices, outIndices);
  }
  return true;
}

int RenderGeometry(SDL_Renderer* renderer, bool software, SDL_Texture* texture, const SDL_Vertex* vertices,
                   int vertexCount, const int* indices, int indexCount) {
  if (software && texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) {
      std::vector<SDL_Vertex> v;
      std::vector<int> i;
      // The lists may be local because SDL copies the vertices when it queues the draw.
      if (SplitLargeTriangles(vertices, vertexCount, indices, indexCount, MaxTriangleArea(w, h), v, i))
        return SDL_RenderGeometry(renderer, texture, v.data(), static_cast<int>(v.size()), i.data(),
                                  static_cast<int>(i.size()));
    }
  }
  return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
}

}  // namespace engine::sdlgeometry
