// How a navigation mesh is built: the agent it is made for and the voxel resolution.
// Plain data; NavMeshBuilder checks the values and reports what is out of range.
#pragma once

#include <string>

namespace engine {

struct NavMeshSettings {
    // The agent the mesh is carved for. Walls are pushed back by the radius, so
    // agents walk the mesh surface with their centres and never clip a wall.
    float agentRadius = 0.5f;     // [Limit: >= 0] [Units: m]
    float agentHeight = 2.0f;     // [Limit: >= 3 cell heights] [Units: m]
    float agentMaxClimb = 0.4f;   // steps and kerbs it walks up [Limit: >= 0] [Units: m]
    float agentMaxSlope = 45.0f;  // [Limit: 0..89] [Units: degrees]

    // Voxel resolution. Smaller cells follow the geometry closer and build slower.
    float cellSize = 0.15f;  // horizontal [Limit: 0.01..5] [Units: m]
    float cellHeight =
        0.05f;  // vertical; walkable heights are within half of it [Limit: 0.01..5] [Units: m]
    int tileSize = 128;  // cells per tile side [Limit: 16..1024]

    // Islands smaller than this are dropped (tops of crates, slivers between props).
    float minRegionArea = 2.0f;  // [Limit: >= 0] [Units: m^2]
    // Regions smaller than this are merged into their neighbours where possible.
    float mergeRegionArea = 8.0f;  // [Limit: >= 0] [Units: m^2]
    float maxEdgeLength = 12.0f;   // long border edges are split [Limit: >= 0] [Units: m]
    float maxEdgeError = 1.3f;     // border simplification [Limit: 0.1..5] [Units: cells]
    // The height detail laid over the polygons, so agents follow slopes and steps.
    float detailSampleDistance = 0.9f;  // [Limit: 0 (off) or >= 0.9 cells] [Units: m]
    float detailMaxError = 0.1f;        // [Limit: >= 0] [Units: m]

    // An empty string when every value is usable, else what is wrong.
    std::string Validate() const;
};

}  // namespace engine
