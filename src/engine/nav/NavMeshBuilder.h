// Builds a navigation mesh from static triangles with Recast, tile by tile.
// Returns a status and a message rather than throwing: a bad scene must not stop the game.
#pragma once

#include <memory>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh;  // null when the build failed
    std::string error;              // why it failed
    int tilesWithPolygons = 0;
    explicit operator bool() const { return mesh != nullptr; }
};

class NavMeshBuilder {
public:
    // Voxelises the triangles, keeps the surfaces an agent of the settings' size
    // can stand and walk on, and turns them into Detour tiles. Fails (with a
    // message) on bad settings, no input or no walkable surface at all.
    static NavMeshBuildResult Build(const NavMeshInput& input, const NavMeshSettings& settings);
};

}  // namespace engine
