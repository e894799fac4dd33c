/*
 * Reads each setting from the preference store on demand and keeps no copy; the only state here is
 * a change counter. Setters write the store first and then raise the counter, which a host
 * compares to notice changes. The page's cycles and the first-run check go through those same
 * setters.
 */
#include "state/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "state/StoredNumbers.h"

namespace {
// Not stored: it starts at 1 in every run and counts setter calls, including those that set the
// same value again.
std::uint32_t g_version = 1;
}

eGRAPHICS_QUALITY GraphicsSettings::quality() {
    return static_cast<eGRAPHICS_QUALITY>(
        stored::ReadInt(kQualityKey, static_cast<int>(eGRAPHICS_QUALITY::High), {0, 2}));
}

bool GraphicsSettings::qualityChosen() {
    return engine::Prefs::HasKey(kQualityKey);
}

void GraphicsSettings::SetQuality(eGRAPHICS_QUALITY q) {
    engine::Prefs::SetInt(kQualityKey, static_cast<int>(q));
    ++g_version;
}

int GraphicsSettings::frameCap() {
    // A stored 45 lies within this range but is not an offered cap, so the lookup below turns it
    // into 60.
    const int fps = stored::ReadInt(kFrameCapKey, 60, {0, 1000});
    // Only the page's caps are offered; anything else from a damaged store is the default.
    return std::find(std::begin(kFrameCaps), std::end(kFrameCaps), fps) != std::end(kFrameCaps)
               ? fps
               : 60;
}

void GraphicsSettings::SetFrameCap(int fps) {
    if (std::find(std::begin(kFrameCaps), std::end(kFrameCaps), fps) == std::end(kFrameCaps))
        fps = 60;
    engine::Prefs::SetInt(kFrameCapKey, fps);
    ++g_version;
}

bool GraphicsSettings::vsync() {
    return stored::ReadSwitch(kVSyncKey, 1) != 0;
}

void GraphicsSettings::SetVSync(bool on) {
    engine::Prefs::SetInt(kVSyncKey, on ? 1 : 0);
    ++g_version;
}

std::uint32_t GraphicsSettings::version() {
    return g_version;
}

void GraphicsSettings::NextQuality() {
    // Relies on the presets being numbered 0 to 2 without gaps: High gives (2 + 1) % 3 = 0, which
    // is Low.
    SetQuality(static_cast<eGRAPHICS_QUALITY>((static_cast<int>(quality()) + 1) % 3));
}

void GraphicsSettings::NextFrameCap() {
    const int now = frameCap();
    // `frameCap()` returns only listed values, so the search always succeeds. From 60 at index 1
    // it moves to 0 (unlimited), and from there back to 30.
    const auto* at = std::find(std::begin(kFrameCaps), std::end(kFrameCaps), now);
    const auto i = static_cast<std::size_t>(at - std::begin(kFrameCaps));
    SetFrameCap(kFrameCaps[(i + 1) % std::size(kFrameCaps)]);
}

std::optional<eGRAPHICS_QUALITY> GraphicsSettings::Parse(std::string_view name) {
    std::string key(name);
    // The cast matters because `tolower` is undefined for negative `char` values.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "low") return eGRAPHICS_QUALITY::Low;
    if (key == "medium") return eGRAPHICS_QUALITY::Medium;
    if (key == "high") return eGRAPHICS_QUALITY::High;
    return std::nullopt;
}

std::string_view GraphicsSettings::Name(eGRAPHICS_QUALITY q) {
    switch (q) {
        case eGRAPHICS_QUALITY::Low:
            return "Low";
        case eGRAPHICS_QUALITY::Medium:
            return "Medium";
        case eGRAPHICS_QUALITY::High:
            return "High";
    }
    return "High";
}

std::optional<eGRAPHICS_QUALITY> GraphicsSettings::AutoDetect(std::span<const double> frameSeconds) {
    // The minimum count also keeps the median lookup below from indexing an empty vector.
    if (qualityChosen() || frameSeconds.size() < kFramesToJudge) return std::nullopt;
    std::vector<double> sorted(frameSeconds.begin(), frameSeconds.end());
    // Only the middle element needs its sorted place; with 90 frames that is index 45. A few long
    // loading frames barely move it, unlike an average.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    // The limit is 25 ms: a 30 ms median picks Low, a 20 ms one High.
    const eGRAPHICS_QUALITY pick = median > kSlowFrame ? eGRAPHICS_QUALITY::Low : eGRAPHICS_QUALITY::High;
    if (pick == eGRAPHICS_QUALITY::Low)
        engine::LogLine("graphics: the first frames took {:.1f} ms at the median; quality set to low",
                        median * 1000.0);
    SetQuality(pick);
    return pick;
}
