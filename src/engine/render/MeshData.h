// Vertex and index arrays of a mesh as the game hands them to the renderer,
// and the low-poly built-in primitives made from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"

namespace engine::render {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // used only by smooth-shaded materials
    glm::vec2 uv{0.0f};
    Color color{
        1.0f};  // multiplied with the material colour: lets one level mesh carry many colours
};

// Triangles: every three indices make one, counter-clockwise seen from the front.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Checks what the GPU would otherwise choke on: no triangles, indices out
    // of range, a count that is not a multiple of three, non-finite positions.
    // On failure `error` says what is wrong.
    bool Validate(std::string* error) const;

    // Local bounds of the vertices (zero-size at the origin when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Appends a quad a-b-c-d (counter-clockwise) with one flat normal.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color = Color{1.0f});

    static MeshData Build(Primitive primitive);
    static MeshData Box();
    static MeshData Sphere(int subdivisions = 1);
    static MeshData Capsule(int segments = 12, int ringsPerCap = 3);
    static MeshData Cylinder(int segments = 12);
    static MeshData Plane();
    static MeshData Cone(int segments = 12);
};

}  // namespace engine::render
