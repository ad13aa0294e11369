#pragma once
// Works around pooled bodies keeping the collision filter of the layer they were shown with.

namespace game {

class SpawnerOres;

/// A body taken from the pool is shown (its collider attached) before the spawner gives it its
/// money layer, and the physics world does not notice that change for a body it saw disabled:
/// the body would keep the ore layer's filter, miss the money triggers and be sold again. Brings
/// every shown body's filter up to its layer; cheap when nothing changed.
void RefreshPooledBodyFilters(SpawnerOres& spawner);

}  // namespace game
