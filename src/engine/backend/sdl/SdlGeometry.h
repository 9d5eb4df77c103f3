// Textured triangles for SDL's software renderer. Its triangle blitter works in 32-bit fixed
// point: a triangle whose screen area times the texture's size is large overflows, reads
// outside the texture and draws noise or crashes (a full-screen picture cut from an atlas is
// enough). Such triangles are cut into smaller ones, by halving their edges, before they are
// handed over; colours and texture coordinates are interpolated, so the picture is the same.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine::sdlgeometry {

// Screen area times texture size that the blitter is known to handle, with a wide margin.
inline constexpr double kSafeAreaTexels = 16.0 * 1024 * 1024;

// The largest screen area (pixels) a triangle may cover for a texture of that size.
double MaxTriangleArea(int textureWidth, int textureHeight);

// The triangles of `indices` over `vertices`, each cut until its area is at most `maxArea`
// (and at most `maxDepth` halvings deep). Returns false when nothing had to be cut; the
// outputs are then left empty and the input can be drawn as it is.
bool SplitLargeTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         double maxArea, std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices,
                         int maxDepth = 8);

// SDL_RenderGeometry with large textured triangles cut first when the renderer is the
// software one.
int RenderGeometry(SDL_Renderer* renderer, bool software, SDL_Texture* texture, const SDL_Vertex* vertices,
                   int vertexCount, const int* indices, int indexCount);

}  // namespace engine::sdlgeometry
