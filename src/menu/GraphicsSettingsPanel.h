// The graphics row of the settings page: three buttons that cycle the quality preset
// (low, medium, high), the frame cap (30, 60, unlimited) and vsync, each showing its setting.
// The window's host applies a change from the next frame (see state/GraphicsSettings.h).
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Text.h"

class GraphicsSettingsPanel : public engine::Component {
    HC_COMPONENT(GraphicsSettingsPanel, engine::Component)
public:
    engine::Handle<engine::ui::Text> _qualityLabel;
    engine::Handle<engine::ui::Text> _frameCapLabel;
    engine::Handle<engine::ui::Text> _vsyncLabel;

    void OnEnable() override;
    // "Quality", "FrameCap", "VSync"; only while the settings page is up.
    void OnButtonClick(std::string name);
    void Refresh();
};
