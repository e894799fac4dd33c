// Shaders. Lighting is done in display space on purpose: flat low-poly
// colours then look on screen as the designer picked them, and the phone
// build needs no sRGB framebuffer.
#include "engine/render/GlShaders.h"

namespace engine::render::shaders {

// Holds the GLSL text of the renderer's programs, as vertex and fragment pairs joined by the names
// of their out and in variables. The mesh and depth shaders take a model matrix per instance at
// locations 4 to 7, and the C++ side sets attributes by number and uniforms by name, so either
// must change in both places. The mesh, particle and world quad programs share one linear fog
// formula; sky, depth and UI have none. The mesh fragment text yields a second program when
// ALPHA_CUT is defined.
const char* const kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvST;
layout(location = 10) in vec4 iFlags;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
flat out vec4 vFlags;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iFlags.z > 0.5 ? transpose(inverse(mat3(m))) * aNormal : vec3(0.0, 1.0, 0.0);
    vUv = aUv * iUvST.xy + iUvST.zw;
    vColor = aColor * iColor;
    vLight = uLightVP * w;
    vFlags = iFlags;
    gl_Position = uViewProj * w;
}
)";

// A point light fades as (1 - q²)², giving 0.5625 at half its range and reaching zero smoothly at
// the edge; the 0.8 and 0.2 wrap carries its light slightly past the side facing it. Ambient runs
// from 0.56 for faces pointing down to 1.0 for faces pointing up. Shadow averages four offset
// comparisons, treats points outside the map as lit, and is skipped for faces turned from the sun.
// The light arrays hold 16 entries and must match kMaxLights.
const char* const kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
flat in vec4 vFlags;   // x unlit, y receives shadows, z smooth normals, w alpha cut-out
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour x intensity
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec4 uFog;         // start, end, on, unused
uniform vec3 uFogColor;
uniform int uShadowOn;
uniform vec2 uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPos[16];    // xyz, range
uniform vec4 uLightColor[16];  // rgb x intensity
out vec4 fragColor;

float Shadow(float ndl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Slope-scaled bias: grazing faces need more to stay free of acne.
    float bias = 0.0006 + 0.0025 * (1.0 - ndl);
    float z = p.z - bias;
    float s = 0.0;
    s += texture(uShadow, vec3(p.xy + vec2(-0.75, -0.25) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(0.25, -0.75) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(0.75, 0.25) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(-0.25, 0.75) * uShadowTexel, z));
    return s * 0.25;
}

void main() {
    vec4 base = vColor * texture(uTex, vUv);
#ifdef ALPHA_CUT
    // Only in its own program: a shader that may discard turns off early depth rejection.
    if (vFlags.w > 0.5 && base.a < 0.5) discard;
#endif
    vec3 color;
    if (vFlags.x > 0.5) {
        color = base.rgb;
    } else {
        vec3 n;
        if (vFlags.z > 0.5) {
            n = normalize(vNormal);
            if (!gl_FrontFacing) n = -n;
        } else {
            // Faceted look: one normal per triangle, from screen derivatives.
            n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        }
        float ndl = max(dot(n, uSunDir), 0.0);
        float sh = (uShadowOn == 1 && vFlags.y > 0.5 && ndl > 0.0) ? Shadow(ndl) : 1.0;
        // Sky from above, warm bounce from below: keeps shadowed sides readable.
        vec3 light = uAmbient * (0.78 + 0.22 * n.y) + uSunColor * ndl * sh;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            float range = uLightPos[i].w;
            if (dist >= range) continue;
            float q = dist / range;
            float att = (1.0 - q * q);
            att *= att;
            float wrap = max(dot(n, d / max(dist, 1e-4)) * 0.8 + 0.2, 0.0);
            light += uLightColor[i].rgb * att * wrap;
        }
        color = base.rgb * light;
    }
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Applies the same matrices in the same order as vLight in kMeshVs, so stored and compared depths
// agree. A change to vertex positions in one has to be made in the other.
const char* const kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uLightVP;
void main() {
    gl_Position = uLightVP * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// The body is empty because rasterisation writes the depth without any output from the shader.
const char* const kDepthFs = R"(#version 330 core
void main() {}
)";

// Builds one oversized triangle from gl_VertexID alone: ids 0, 1 and 2 give (-1, -1), (3, -1) and
// (-1, 3), which covers the whole screen without a diagonal seam. With z equal to w its depth is
// 1.0, the far plane.
const char* const kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and subtracts, which cancels the camera position
// and leaves the view direction. The ground colour is complete at h = -0.2, while the top colour
// comes in slowly and is about 47% at h = 0.25. The sun is a wide faint halo plus a narrow bright
// core, so uSunDir has to be of unit length.
const char* const kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uGlow;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uGround, clamp(-h * 5.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * uGlow * (pow(s, 8.0) * 0.35 + pow(s, 400.0) * 2.0);
    fragColor = vec4(c, 1.0);
}
)";

// Turns the corner first and then spreads it along the camera's right and up vectors, so particles
// always face the viewer. Corners are expected in -1 to 1: with size 2 and no rotation, corner (1,
// 1) lies one unit right and one up, with texture coordinate (1, 0).
const char* const kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    float c = cos(iRotation), s = sin(iRotation);
    vec2 k = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * (0.5 * iPosSize.w);
    vec3 w = iPosSize.xyz + uCamRight * k.x + uCamUp * k.y;
    vUv = vec2(aCorner.x * 0.5 + 0.5, 0.5 - aCorner.y * 0.5);
    vColor = iColor;
    vDist = length(w - uCamPos);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// The additive branch multiplies by alpha itself and outputs alpha 1, so its blend mode must not
// apply source alpha expecting the particle's own value.
const char* const kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTex;
uniform int uAdditive;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    float f = uFog.z > 0.5 ? clamp((vDist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
    if (uAdditive == 1) {
        // Light added by a glow fades out in fog instead of turning fog-coloured.
        fragColor = vec4(c.rgb * c.a * (1.0 - f), 1.0);
    } else {
        fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);
    }
}
)";

// Positions arrive already in world space, so there is no model matrix. The fog distance is
// computed at the corners and interpolated, which is only approximate across a large quad close to
// the camera.
const char* const kWorldQuadVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDist = length(aPos - uCamPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes the colour but leaves alpha alone, so the quad's outline stays as it was. With start
// 20 and end 100, a distance of 60 gives an even mix; the lower limit of 1e-3 prevents a division
// by zero when both are equal.
const char* const kWorldQuadFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTex;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    float f = uFog.z > 0.5 ? clamp((vDist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

// Maps pixels with the origin at the top left and y pointing down to clip space. In an 800 by 600
// viewport (0, 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5).
const char* const kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// The texture is always sampled, so a plain coloured shape needs a white texel to show its vertex
// colour unchanged.
const char* const kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
}
)";

}  // namespace engine::render::shaders
