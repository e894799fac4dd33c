// The notable-event log: one JSON object per line, for tools and tests that watch a run.
// Every line has "t" (game seconds since start) and "type"; the rest depends on the type.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

namespace EventLog {
// Starts writing to `path` (truncates). Returns false with a logged error if the file cannot be opened.
bool Open(const std::string& path);
void Close();
bool IsOpen();
// Writes {"t": <game time>, "type": type, ...fields}. Fields must be a JSON object (or null).
void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
// Tests watch events without a file.
void SetObserver(std::function<void(const nlohmann::json&)> observer);
}  // namespace EventLog

}  // namespace engine
