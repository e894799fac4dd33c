// The mirror between the game's and the renderer's space, for whole matrices.
#include "engine/view/ViewMath.h"

namespace engine::view {

glm::mat4 ToRender(const Mat4& m) {
    // S * m * S with S = diag(1, 1, -1, 1): every entry in row 2 or column 2,
    // but not both, changes sign.
    glm::mat4 out = m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 2) != (r == 2)) out[c][r] = -out[c][r];
    return out;
}

}  // namespace engine::view
