// The player's side of the host: the window (or none, headless), the
// renderer and the bridge that draws the scene, SDL events into Input, the
// developer overlay, and the screenshot of a scripted run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace app {

class Frontend {
public:
    // Opens the window and its renderer, or the null renderer when headless.
    // Null, with one clear line in `error`, when no window can be had.
    static std::unique_ptr<Frontend> Create(const Options& options, std::string* error);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // Before a frame: hands the window's events to Input. False once the
    // player closed the window or pressed Escape.
    bool PumpEvents();
    // After frame `frame` (0-based) ran: the screenshot when it is the last
    // scripted frame, then shows the frame. False when the run should end
    // (the screenshot could not be written; the exit code says so).
    // `ending`: the run stops after this frame for another reason (the bot is done, the
    // outcome was shown); a requested screenshot is then taken of this frame.
    bool FinishFrame(int64_t frame, bool ending = false);
    int exitCode() const { return exitCode_; }
    // --frame-stats: the median frame time of the last frames, one line.
    void PrintFrameStats(std::ostream& out) const;

private:
    struct Impl;
    explicit Frontend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int exitCode_ = 0;
};

}  // namespace app
