// GLSL 3.30 sources of every program the OpenGL backend uses.
#pragma once

namespace engine::render::shaders {

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const kWorldQuadVs;
extern const char* const kWorldQuadFs;
extern const char* const kUiVs;
extern const char* const kUiFs;

// Limits shared with the C++ side.
inline constexpr int kMaxLights = 16;

}  // namespace engine::render::shaders
