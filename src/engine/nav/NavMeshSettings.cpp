// Range checks of the navigation mesh build settings.
// The builder refuses settings that would make Recast fail in the middle or loop forever.
#include "engine/nav/NavMeshSettings.h"

#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {
// Both ends are included; NaN and infinities fail whatever the limits are.
bool InRange(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}
}  // namespace

// Stops at the first bad value and returns its message. The order matters where a limit is
// derived: cellHeight is checked before agentHeight uses it, and cellSize before
// detailSampleDistance does.
std::string NavMeshSettings::Validate() const {
    // The upper limit shared by the lengths and areas that have no tighter one of their own.
    constexpr float kBig = 1.0e4f;
    if (!InRange(cellSize, 0.01f, 5.0f))
        return fmt::format("cellSize {} is outside 0.01..5 m", cellSize);
    if (!InRange(cellHeight, 0.01f, 5.0f))
        return fmt::format("cellHeight {} is outside 0.01..5 m", cellHeight);
    if (!InRange(agentRadius, 0.0f, 100.0f))
        return fmt::format("agentRadius {} is outside 0..100 m", agentRadius);
    // The lower limit moves with the voxel height: a cellHeight of 0.05 asks for at least 0.15 m,
    // a cellHeight of 1 for 3 m.
    if (!InRange(agentHeight, 3.0f * cellHeight, 100.0f))
        return fmt::format(
            "agentHeight {} must be at least three cell heights ({} m) and at most 100 m",
            agentHeight, 3.0f * cellHeight);
    if (!InRange(agentMaxClimb, 0.0f, 100.0f))
        return fmt::format("agentMaxClimb {} is outside 0..100 m", agentMaxClimb);
    if (!InRange(agentMaxSlope, 0.0f, 89.0f))
        return fmt::format("agentMaxSlope {} is outside 0..89 degrees", agentMaxSlope);
    if (tileSize < 16 || tileSize > 1024)
        return fmt::format("tileSize {} is outside 16..1024 cells", tileSize);
    if (!InRange(minRegionArea, 0.0f, kBig))
        return fmt::format("minRegionArea {} is not usable", minRegionArea);
    if (!InRange(mergeRegionArea, 0.0f, kBig))
        return fmt::format("mergeRegionArea {} is not usable", mergeRegionArea);
    if (!InRange(maxEdgeLength, 0.0f, kBig))
        return fmt::format("maxEdgeLength {} is not usable", maxEdgeLength);
    if (!InRange(maxEdgeError, 0.1f, 5.0f))
        return fmt::format("maxEdgeError {} is outside 0.1..5 cells", maxEdgeError);
    // Zero passes as the off value, but the gap just above it is refused. With a cellSize of 0.15
    // the smallest other value is about 0.135, so 0.1 fails and the default 0.9 passes.
    if (!InRange(detailSampleDistance, 0.0f, kBig) ||
        (detailSampleDistance > 0.0f && detailSampleDistance < 0.9f * cellSize))
        return fmt::format("detailSampleDistance {} must be 0 or at least 0.9 cells",
                           detailSampleDistance);
    if (!InRange(detailMaxError, 0.0f, kBig))
        return fmt::format("detailMaxError {} is not usable", detailMaxError);
    return {};
}

}  // namespace engine
