// The player's graphics settings, kept in the preference store: a quality preset (what a frame
// may cost to draw), a frame cap and vsync. The settings page and `--quality` change them; the
// window's host reads them every frame (through `version()`) and applies what changed. A first
// run that has not chosen yet starts at high and drops to low by itself when its first seconds
// run slow (see AutoDetect).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class eGRAPHICS_QUALITY : int { Low = 0, Medium = 1, High = 2 };

class GraphicsSettings {
public:
    static constexpr std::string_view kQualityKey = "GraphicsQuality";
    static constexpr std::string_view kFrameCapKey = "GraphicsFrameCap";
    static constexpr std::string_view kVSyncKey = "GraphicsVSync";
    // The frame caps the page offers, in its order; 0 is unlimited. [Units: frames per second]
    static constexpr int kFrameCaps[] = {30, 60, 0};

    static eGRAPHICS_QUALITY quality();
    // Whether a preset was ever stored (by the page, `--quality` or the first-run check).
    static bool qualityChosen();
    static void SetQuality(eGRAPHICS_QUALITY q);
    static int frameCap();  // 30, 60 or 0 (unlimited); default 60
    static void SetFrameCap(int fps);
    static bool vsync();  // default on
    static void SetVSync(bool on);
    // Rises with every change, so a host can apply only what changed.
    static std::uint32_t version();

    // The page's cycles.
    static void NextQuality();
    static void NextFrameCap();

    // "low", "medium", "high" (any case); nothing for anything else.
    static std::optional<eGRAPHICS_QUALITY> Parse(std::string_view name);
    static std::string_view Name(eGRAPHICS_QUALITY q);  // "Low", "Medium", "High"

    // The first-run check: with no preset chosen, the median of `frameSeconds` (the frames of the
    // first seconds in a window) picks low when it is slower than kSlowFrame, else keeps high;
    // either way the choice is stored. Returns the preset stored, nothing when one was chosen
    // before or there are too few frames to judge.
    static constexpr double kSlowFrame = 1.0 / 40.0;  // [Units: s]
    static constexpr std::size_t kFramesToJudge = 90;
    static std::optional<eGRAPHICS_QUALITY> AutoDetect(std::span<const double> frameSeconds);
};
