// A text in DejaVu Sans (regular or bold) laid out inside its rectangle.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
    HC_COMPONENT(Text, Graphic)

public:
    Text() { raycastTarget = false; }  // labels let touches through to what lies below

    std::string text;
    int fontSize = 24;  // [Units: reference units]
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Shrink (or grow) the font between minSize and maxSize so the text fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color shadowColor{0.0f};         // alpha 0: no drop shadow
    Vec2 shadowOffset{2.0f, -2.0f};  // [Units: reference units], y up

    // The size the text is drawn at: fontSize, or the best fit worked out
    // at the last layout.
    int drawnFontSize() const { return bestFit && fittedSize_ > 0 ? fittedSize_ : fontSize; }
    void setFittedSize(int size) { fittedSize_ = size; }

protected:
    bool IsDrawable() const override { return true; }

private:
    friend class UiSystem;
    int fittedSize_ = 0;
    // What the fitted size was worked out for, so it is redone only on change.
    std::string fitText_;
    Vec2 fitBox_{-1.0f};
    int fitKey_ = 0;
};

}  // namespace engine::ui
