// Logging for the game and the engine, through spdlog.
// Two tiers: diagnostics the game writes as it plays (LogLine), and errors in data or use (LogError).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
// Sets up the default logger (stderr, optional file). Safe to call again.
void Init(LogLevel minimum = LogLevel::Info, const std::string& file = "");
void SetLevel(LogLevel minimum);
void Write(LogLevel level, std::string_view text);
// Tests capture what was logged: the capture sees every line at or above Debug.
using Capture = std::function<void(LogLevel, std::string_view)>;
void SetCapture(Capture capture);
}  // namespace Log

// The game's diagnostic line: information for developers, never shown to players.
template <class... Args>
void LogLine(fmt::format_string<Args...> f, Args&&... args) {
    Log::Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
inline void LogLine(std::string_view text) { Log::Write(LogLevel::Info, text); }

template <class... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    Log::Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}

// Bad data or a misuse the game survives: say what, where, and go on.
template <class... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    Log::Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine
