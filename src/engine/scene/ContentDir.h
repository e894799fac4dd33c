// Where the game's content folder is: scenes, templates and the build list live under it.
// Chosen once at start-up (command line, environment, build tree, install tree).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The content folder. Unless set, the first of: $HC_CONTENT_DIR; the source
// tree's content/ (when it holds a build list, i.e. a developer build); the
// installed content folder.
const std::filesystem::path& ContentDir();
// Overrides the content folder (command line --content, tests). Forgets the
// cached build list and the loaded templates, which belong to the old folder.
void SetContentDir(std::filesystem::path dir);
// Back to the default choice above.
void ResetContentDir();
// Rises every time the content folder changes, so caches know to refresh.
uint32_t ContentDirGeneration();

// The file of template `name`: templates/<name>.json, or templates/layouts/<name>.json for
// the mission layouts, which are many enough to keep apart. When neither exists, the first,
// so a message names the file the author most likely meant.
std::filesystem::path TemplateFile(const std::filesystem::path& contentDir, const std::string& name);

// A file name as people should read it in messages: relative to the working
// folder when the file lies inside it ("content/scenes/MenuScene.json"), else absolute.
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace engine
