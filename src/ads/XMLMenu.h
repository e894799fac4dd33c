// The start-up scene's component: after half a second it hands over to the scene with
// build index 1. It also reads a catalogue of the maker's other apps and shows a panel
// of promotion buttons, each with the app's picture and a link to its store page.
#pragma once

#include <string>

#include "engine/platform/PictureDownloader.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class XMLMenu : public engine::Component {
    HC_COMPONENT(XMLMenu, engine::Component)

public:
    static constexpr float kHandOverDelay = 0.5f;    // [Units: s] before the next scene loads
    static constexpr float kCloseButtonDelay = 4.0f;  // [Units: s] after the panel opens
    static constexpr int kNextScene = 1;
    static constexpr float kButtonSpacing = 260.0f;   // [Units: reference units] between button origins              // build index the start-up scene hands over to

    // The catalogue "Apps.xml" on the maker's file host; https only.
    std::string _link = "https://static.hardcover-games.example/promo/Apps.xml";
    engine::Handle<engine::GameObject> _promoButton;  // template carrying PromoApp
    engine::Handle<engine::GameObject> _parent;       // where the buttons go
    engine::Handle<engine::GameObject> _menuadd;      // the panel
    engine::Handle<engine::GameObject> _closemenuadbutton;

    void Start() override;
    void OnDestroy() override;

    // Reads a catalogue text and builds the panel, one app after another.
    engine::Routine ProcessXML(std::string text);
    // The close button: hide the panel and move on.
    void closemenuad();

    // The catalogue address if it is one the game may fetch (https), else empty with a warning.
    std::string CatalogueAddress() const;

private:
    engine::Routine HandOver();
    engine::Routine ShowCloseButton();
    void LoadNextScene();

    engine::DownloadId download_ = 0;
    bool closeRoutineStarted_ = false;
    int buttons_ = 0;
};
