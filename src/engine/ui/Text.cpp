// Texts of the screen layer.
#include "engine/ui/Text.h"

namespace engine::ui {

// Lists a text's authored settings by name; the fitted size and the inputs remembered with it are
// left out, because UiSystem::FitText works them out again during layout.
HC_DEFINE_COMPONENT(Text) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize)
        .field("shadowColor", &Text::shadowColor)
        .field("shadowOffset", &Text::shadowOffset);
}

}  // namespace engine::ui
