#pragma once

namespace engine {

// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D and PolygonCollider2D for templates
// and applies the resources' physics settings ("Settings/Physics2D": layer names and the
// layer-collision table) when they are there. Call before templates naming those layers load.
void RegisterPhysicsComponents();

}  // namespace engine
