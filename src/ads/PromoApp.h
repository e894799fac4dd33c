// One button of the cross-promotion panel: the app's downloaded picture and the
// store page it opens in the system browser.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/PictureDownloader.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Image.h"

// A downloaded picture as the panel shows it: the part of the texture used, its
// pivot and its scale.
struct Sprite {
    std::shared_ptr<const engine::Picture> texture;  // null: no picture
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // [Units: pixels] the part shown
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;

    // The whole picture, pivot at its centre, 100 pixels per unit.
    static Sprite FromWholePicture(engine::Picture picture);
    bool empty() const { return !texture; }
};

class PromoApp : public engine::Component {
    HC_COMPONENT(PromoApp, engine::Component)

public:
    engine::Handle<engine::ui::Image> _image;
    std::string _url;  // the app's store page
    Sprite _sprite;    // the picture shown on _image

    void Setup(Sprite sprite, std::string url);
    void OnClick();

private:
    bool listening_ = false;
};
