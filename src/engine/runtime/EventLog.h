// The notable-event log: one JSON object per line, for tools and tests that watch a run.
// Every line has "t" (game seconds since start) and "type"; the rest depends on the type.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace EventLog {
// Starts writing to `path`, emptied first. A path that names one of `keep` (files the log
// must never touch, such as the progress store and its journals), by its name, through a
// link or as a hard link, is refused before anything is written to it. False, with one line
// saying why in `error`, when the file is refused or cannot be opened.
bool Open(const std::string& path, const std::vector<std::string>& keep = {},
          std::string* error = nullptr);
void Close();
bool IsOpen();
// Writes {"t": <game time>, "type": type, ...fields}. Fields must be a JSON object (or null).
// A write that fails (disk full, file gone) closes the log, logs one error and asks the run
// to end (Application::Quit), so a run never ends "well" with events lost.
void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
// Whether a write has failed since the log was opened.
bool Failed();
// Deterministic: the fields that measure wall time (so far only "load_ms" of "scene_loaded")
// are left out, so two runs with the same seed write the same bytes. Emitters ask here.
void SetDeterministic(bool deterministic);
bool IsDeterministic();
// Tests watch events without a file.
void SetObserver(std::function<void(const nlohmann::json&)> observer);
}  // namespace EventLog

}  // namespace engine
