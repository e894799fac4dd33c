// Names of the screen-layer enumerations, for logs and tools.
#include "engine/ui/UiTypes.h"

namespace engine::ui {

const char* ToString(FillMethod m) {
    return detail::EnumNames<FillMethod>::names[static_cast<size_t>(m)];
}
const char* ToString(ImageType t) {
    return detail::EnumNames<ImageType>::names[static_cast<size_t>(t)];
}

}  // namespace engine::ui
