// The start-up hand-over and the cross-promotion panel.
// The panel never holds the player up: a broken catalogue shows nothing, and a picture
// that cannot be fetched moves on to the next scene.
#include "ads/XMLMenu.h"

#include <memory>

#include "ads/PromoApp.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/platform/Xml.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

HC_DEFINE_COMPONENT(XMLMenu) {
    t.field("_link", &XMLMenu::_link)
        .field("_promoButton", &XMLMenu::_promoButton)
        .field("_parent", &XMLMenu::_parent)
        .field("_menuadd", &XMLMenu::_menuadd)
        .field("_closemenuadbutton", &XMLMenu::_closemenuadbutton);
    t.op("closemenuad", &XMLMenu::closemenuad);
}

void XMLMenu::Start() { StartCoroutine(HandOver(), "HandOver"); }

void XMLMenu::OnDestroy() {
    // A picture that arrives after the scene is gone has nowhere to go.
    if (download_) engine::Platform::Pictures().Cancel(download_);
    download_ = 0;
}

engine::Routine XMLMenu::HandOver() {
    engine::WaitForSeconds wait(kHandOverDelay);
    co_await wait;
    LoadNextScene();
}

// In the background, as the menu is loaded on the way back from a mission: the start-up page
// stays up while the menu is built a slice per frame, so no frame stalls on the whole scene.
void XMLMenu::LoadNextScene() { (void)engine::SceneManager::LoadSceneAsync(kNextScene); }

std::string XMLMenu::CatalogueAddress() const {
    std::string reason;
    const auto url = engine::ParseWebUrl(_link, &reason);
    if (!url) {
        engine::LogWarning("promo: catalogue address '{}' refused: {}", _link, reason);
        return {};
    }
    if (url->scheme != "https") {
        engine::LogWarning("promo: catalogue address '{}' refused: only https is fetched", _link);
        return {};
    }
    return _link;
}

engine::Routine XMLMenu::ProcessXML(std::string text) {
    std::string error;
    std::optional<engine::XmlDocument> doc = engine::XmlDocument::Parse(text, &error);
    if (!doc) {
        engine::LogWarning("promo: the app catalogue is not well-formed XML ({}); no panel", error);
        co_return;
    }
    const std::vector<engine::XmlNode> apps = doc->Select("//apps/app");
    for (const engine::XmlNode& app : apps) {
        const engine::XmlNode link = app.child(0);
        const engine::XmlNode picture = link ? link.nextSibling() : engine::XmlNode{};
        const engine::XmlNode flag = picture ? picture.nextSibling() : engine::XmlNode{};
        if (!flag || flag.text() != "1") {
            LoadNextScene();
            continue;
        }
        const std::string linkText = link.text();
        // The download delivers on the main thread; the routine waits for it.
        auto result = std::make_shared<std::optional<engine::PictureResult>>();
        download_ = engine::Platform::Pictures().Fetch(
            picture.text(), [result](engine::PictureResult r) { *result = std::move(r); });
        engine::WaitUntil arrived([result] { return result->has_value(); });
        co_await arrived;
        download_ = 0;
        engine::PictureResult& got = **result;
        if (!got.ok()) {
            engine::LogWarning("promo: error downloading '{}': {}", got.url, got.error);
            LoadNextScene();
            co_return;
        }
        Sprite sprite = Sprite::FromWholePicture(std::move(*got.picture));
        if (!closeRoutineStarted_) {
            closeRoutineStarted_ = true;
            StartCoroutine(ShowCloseButton(), "ShowCloseButton");
        }
        // An open panel stays up until the player closes it (or a later app moves on).
        StopCoroutine("HandOver");
        if (engine::GameObject* panel = _menuadd.Get()) panel->SetActive(true);
        engine::GameObject* tmpl = _promoButton.Get();
        if (!tmpl) continue;
        engine::GameObject* parent = _parent.Get();
        engine::GameObject* button = engine::Instantiate(*tmpl, parent ? &parent->transform() : nullptr);
        if (!button) continue;
        button->SetActive(true);
        // A row from the left edge of the strip, in catalogue order.
        button->transform().setLocalPosition(
            engine::Vec3(kButtonSpacing * static_cast<float>(buttons_++), 0.0f, 0.0f));
        if (PromoApp* promo = button->GetComponent<PromoApp>()) promo->Setup(std::move(sprite), linkText);
    }
}

engine::Routine XMLMenu::ShowCloseButton() {
    engine::WaitForSeconds wait(kCloseButtonDelay);
    co_await wait;
    if (engine::GameObject* close = _closemenuadbutton.Get()) close->SetActive(true);
}

void XMLMenu::closemenuad() {
    if (engine::GameObject* panel = _menuadd.Get()) panel->SetActive(false);
    LoadNextScene();
}
