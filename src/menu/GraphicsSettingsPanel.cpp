/*
 * Turns button names into calls on GraphicsSettings and writes the resulting values into three
 * labels. The panel keeps no copy of a setting: Refresh reads them back when the panel is enabled
 * and after a handled press, so the labels follow what GraphicsSettings holds.
 */
#include "menu/GraphicsSettingsPanel.h"

#include <fmt/format.h>

#include "audio/SoundsHandler.h"
#include "state/GraphicsSettings.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(GraphicsSettingsPanel) {
    t.field("_qualityLabel", &GraphicsSettingsPanel::_qualityLabel)
        .field("_frameCapLabel", &GraphicsSettingsPanel::_frameCapLabel)
        .field("_vsyncLabel", &GraphicsSettingsPanel::_vsyncLabel);
    t.op("OnButtonClick", &GraphicsSettingsPanel::OnButtonClick);
}

void GraphicsSettingsPanel::OnEnable() {
    Refresh();
}

void GraphicsSettingsPanel::OnButtonClick(std::string name) {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::Settings) return;
    if (name == "Quality") {
        GraphicsSettings::NextQuality();
    } else if (name == "FrameCap") {
        GraphicsSettings::NextFrameCap();
    } else if (name == "VSync") {
        GraphicsSettings::SetVSync(!GraphicsSettings::vsync());
    } else {
        // An unknown name leaves before the click sound and the refresh.
        return;
    }
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    Refresh();
}

void GraphicsSettingsPanel::Refresh() {
    if (auto* t = _qualityLabel.Get())
        t->text = fmt::format("Graphics: {}", GraphicsSettings::Name(GraphicsSettings::quality()));
    if (auto* t = _frameCapLabel.Get()) {
        const int cap = GraphicsSettings::frameCap();
        // Zero or less means no cap: 60 gives "Frame cap: 60", 0 gives "Frame cap: none".
        t->text = cap > 0 ? fmt::format("Frame cap: {}", cap) : std::string("Frame cap: none");
    }
    if (auto* t = _vsyncLabel.Get()) t->text = GraphicsSettings::vsync() ? "VSync: On" : "VSync: Off";
}
