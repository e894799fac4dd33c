// spdlog set-up and the capture hook for tests.
// Everything the engine and game log goes through Write so one hook sees it all.
#include "engine/runtime/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace engine::Log {

namespace {
// Passes each line to an optional capture callback and then to spdlog's default logger. Init
// replaces that logger, and SetLevel adjusts whichever one is current. The mutex guards only the
// capture.
std::mutex gCaptureMutex;
Capture gCapture;

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Init(LogLevel minimum, const std::string& file) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    // `true` truncates the file, so each Init with a path starts it empty.
    if (!file.empty()) sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, true));
    auto logger = std::make_shared<spdlog::logger>("hardcover", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
    logger->set_level(ToSpd(minimum));
    spdlog::set_default_logger(logger);
}

void SetLevel(LogLevel minimum) { spdlog::default_logger()->set_level(ToSpd(minimum)); }

void Write(LogLevel level, std::string_view text) {
    {
        std::lock_guard lock(gCaptureMutex);
        // Runs before the level filter, so it also sees lines the logger drops. The lock is held
        // and not recursive: a capture must not call Write or SetCapture.
        if (gCapture) gCapture(level, text);
    }
    // Passed as an argument so braces in the text aren't read as format fields.
    spdlog::default_logger_raw()->log(ToSpd(level), "{}", text);
}

void SetCapture(Capture capture) {
    std::lock_guard lock(gCaptureMutex);
    gCapture = std::move(capture);
}

}  // namespace engine::Log
