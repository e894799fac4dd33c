// The synchronous path of scene loading; the background path builds the same way, a slice per frame.
#include "engine/scene/SceneLoader.h"

#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/scene/internal/FileBuilder.h"
#include "engine/scene/internal/SceneSource.h"

namespace engine {

namespace {

// The shared end of loading by request and from text. Problems gather in the session, which may
// already hold some on entry, and its result alone decides whether a scene is returned.
LoadedScene Build(scene_detail::LoadSession& session, const scene_detail::Json& doc, const std::string& display,
                  std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    scene_detail::FileBuilder builder(session, display, doc, *scene, scene_detail::FileBuilder::Mode::Scene);
    if (builder.Begin()) {
        // There is no loop here, so this one call with the default budget has to build the whole
        // scene. References are resolved only afterwards, when the objects they can point to have
        // been made.
        builder.Step(scene_detail::BuildBudget{});
        builder.ResolveReferences();
    }
    LoadedScene out;
    // On any problem Commit is skipped and the half-built scene is destroyed on return, leaving
    // `out.scene` null.
    if (session.result().ok()) {
        session.Commit();
        out.scene = std::move(scene);
    }
    out.result = session.result();
    return out;
}

// `commit` goes only to the session. Build runs the same steps for both values, so Validate meets
// the same checks as Load.
LoadedScene LoadRequest(const scene_detail::SceneRequest& request, bool commit) {
    scene_detail::LoadSession session(request.contentDir, commit);
    scene_detail::Json doc;
    if (!scene_detail::ReadJsonFile(request.file, request.display, doc, session.result()))
        return LoadedScene{nullptr, session.result()};
    return Build(session, doc, request.display, request.name, request.buildIndex);
}

}  // namespace

LoadedScene SceneLoader::Load(std::string_view name) {
    scene_detail::SceneRequest request;
    LoadedScene out;
    if (!scene_detail::ResolveRequest(name, request, out.result)) return out;
    return LoadRequest(request, /*commit=*/true);
}

LoadedScene SceneLoader::Load(int buildIndex) {
    scene_detail::SceneRequest request;
    LoadedScene out;
    if (!scene_detail::ResolveRequest(buildIndex, request, out.result)) return out;
    return LoadRequest(request, /*commit=*/true);
}

LoadResult SceneLoader::Validate(std::string_view name) {
    scene_detail::SceneRequest request;
    LoadResult errors;
    if (!scene_detail::ResolveRequest(name, request, errors)) return errors;
    // Keeps only the problems; the scene that was built is destroyed with the temporary
    // LoadedScene.
    return LoadRequest(request, /*commit=*/false).result;
}

LoadedScene SceneLoader::LoadFromText(std::string_view text, std::string sceneName, int buildIndex,
                                      std::string file) {
    // No build list lookup happens on this path, so `sceneName` and `buildIndex` are taken as
    // given and need not match an entry.
    scene_detail::LoadSession session(ContentDir(), /*commit=*/true);
    scene_detail::Json doc;
    if (!scene_detail::ParseJsonText(text, file, doc, session.result())) return LoadedScene{nullptr, session.result()};
    return Build(session, doc, file, std::move(sceneName), buildIndex);
}

}  // namespace engine
