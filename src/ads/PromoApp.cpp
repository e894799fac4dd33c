// A promotion button opens only what the browser service accepts (http and https).
#include "ads/PromoApp.h"

#include "engine/platform/Platform.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"

HC_DEFINE_COMPONENT(PromoApp) {
    t.field("_image", &PromoApp::_image).field("_url", &PromoApp::_url);
    t.op("OnClick", &PromoApp::OnClick);
}

Sprite Sprite::FromWholePicture(engine::Picture picture) {
    Sprite s;
    s.width = static_cast<float>(picture.width);
    s.height = static_cast<float>(picture.height);
    s.texture = std::make_shared<const engine::Picture>(std::move(picture));
    return s;
}

void PromoApp::Setup(Sprite sprite, std::string url) {
    _sprite = std::move(sprite);
    _url = std::move(url);
    // The picture is drawn untinted.
    if (engine::ui::Image* image = _image.Get(); image && !_sprite.empty()) image->color = engine::Color(1.0f);
    // A button set up twice still opens the page once per tap.
    if (listening_) return;
    if (engine::ui::Button* button = gameObject().GetComponent<engine::ui::Button>()) {
        engine::Handle<PromoApp> self(this);
        button->AddListener([self](const std::string&) {
            if (PromoApp* p = self.Get()) p->OnClick();
        });
        listening_ = true;
    }
}

void PromoApp::OnClick() {
    if (_url.empty()) return;
    engine::Platform::Browser().Open(_url);
}
