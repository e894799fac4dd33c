// The overlay's panels. Dear ImGui draws with its own GL state and restores
// ours, so it runs after the renderer and before the frame is shown.
#include "engine/view/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "engine/particles/ParticleSimulation.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/view/Inspector.h"
#include "engine/view/ViewSystem.h"

namespace engine::view {

// Fails early, with `error` filled if given, when there is no window or current GL context, since
// both backends attach to them. The order is fixed: the ImGui context comes first because the
// backends keep their state in it, then the SDL backend, then the GL one.
std::unique_ptr<DevOverlay> DevOverlay::Create(SDL_Window* window, std::string* error) {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        if (error) *error = "the overlay needs a window with a current GL context";
        return nullptr;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini dropped into the working folder
    ImGui::StyleColorsDark();
    // The `||` starts the GL backend only once the SDL one is up. The version string heads the
    // overlay's shaders, so the context must accept GLSL 3.30.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext();
        if (error) *error = "Dear ImGui could not start on this GL context";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. An object exists only after both
    // backends have started, so the destructor can shut both down without checking.
    std::unique_ptr<DevOverlay> o(new DevOverlay());
    o->window_ = window;
    return o;
}

// Undoes Create in reverse. The backends must go before the ImGui context that holds their state,
// and the GL context must still be current because the first call deletes GL objects.
DevOverlay::~DevOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// A hidden overlay neither sees nor takes events. The capture flags are worked out in
// ImGui::NewFrame, so the answer reflects the panels as of the last drawn frame, not this very
// event.
bool DevOverlay::ProcessEvent(const SDL_Event& event) {
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        // Other kinds, such as window events, still reach ImGui above but are reported as not
        // taken, so the game handles them too.
        default:
            return false;
    }
}

// Writes into a ring of 240 samples, whether or not the overlay is visible, so the graph already
// has history when it is opened. After 241 calls the first sample is overwritten, the index is 1
// and the count stays at 240.
void DevOverlay::RecordFrameTime(float ms) {
    frameMs_[static_cast<size_t>(frameIndex_)] = ms;
    frameIndex_ = (frameIndex_ + 1) % static_cast<int>(frameMs_.size());
    frameCount_ = std::min(frameCount_ + 1, static_cast<int>(frameMs_.size()));
}

// Panels may only be built between NewFrame and Render. Returning before NewFrame when hidden
// leaves no ImGui frame half open.
void DevOverlay::Draw(const ViewStats& view, const render::RenderStats& render) {
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawStats(view, render);
    DrawInspector();
    ImGui::Render();
    // Render only builds the draw lists; this call issues the GL commands, into whatever
    // framebuffer is bound.
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawStats(const ViewStats& view, const render::RenderStats& render) {
    // With no ini file the position and size apply when the window first appears in a run; after
    // that, moving or resizing it sticks.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(400, 300), ImGuiCond_FirstUseEver);
    ImGui::Begin("Frame");
    float avg = 0.0f, worst = 0.0f;
    // Until the ring is full the samples fill slots 0 to frameCount_ - 1, and afterwards every
    // slot counts. Average and maximum do not depend on order, so the loop can ignore where the
    // ring starts.
    for (int i = 0; i < frameCount_; ++i) {
        avg += frameMs_[static_cast<size_t>(i)];
        worst = std::max(worst, frameMs_[static_cast<size_t>(i)]);
    }
    if (frameCount_ > 0) avg /= static_cast<float>(frameCount_);
    ImGui::Text("frame %.2f ms avg, %.2f ms worst (%d frames)", avg, worst, frameCount_);
    // Starting at frameIndex_ puts the newest sample at the right edge: after 3 frames the 237
    // empty slots come first, then the 3 samples. The scale reaches at least 33 ms, so small
    // jitter stays small, and a 50 ms spike raises it to 50.
    ImGui::PlotLines("##ms", frameMs_.data(), static_cast<int>(frameMs_.size()), frameIndex_,
                     nullptr, 0.0f, std::max(33.0f, worst), ImVec2(0, 60));
    ImGui::Text("gather %.2f ms, render %.2f ms", view.collectMs, view.renderMs);
    ImGui::Text("game time %.2f s, frame %lld", Time::time(),
                static_cast<long long>(Time::frameCount()));
    ImGui::Separator();
    // The source may be unset, and calling an empty std::function throws. The string it returns
    // lives until the Text call ends, so the pointer stays valid.
    ImGui::Text("screen state: %s", screenState_ ? screenState_().c_str() : "(not set)");
    ImGui::Text("scene: %s", World::Get().ActiveScene().name().c_str());
    ImGui::Separator();
    ImGui::Text("meshes %d drawn of %d, figures %d", render.meshesDrawn, render.meshesSubmitted,
                render.figuresDrawn);
    ImGui::Text("particles %d (%zu systems), decals %d", render.particles,
                ParticleSimulation::Get().systemCount(), render.decals);
    ImGui::Text("bars %d, labels %d, lights %d", render.worldBars, render.worldTexts,
                render.pointLights);
    ImGui::Text("screen images %d, texts %d", render.uiImages, render.uiTexts);
    ImGui::Text("draw calls %d, GL errors %d", render.drawCalls, render.glErrors);
    if (!view.hasCamera) ImGui::TextColored(ImVec4(1, 0.5f, 0.2f, 1), "no enabled camera");
    ImGui::End();
}

namespace {

// Draws one row and recurses into the children while it is open; a click on any row replaces the
// shared selection. The row's ID is the object's address, so siblings with the same name open and
// close separately.
void Tree(GameObject& go, Handle<GameObject>& selected) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected.Get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    // Inactive objects are greyed. The pop below repeats this test, and nothing in between may
    // change the active state, or ImGui's style stack goes out of balance.
    if (!go.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&go), flags, "%s", go.name().c_str());
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last item submitted, so it must come before the children are
    // drawn.
    if (ImGui::IsItemClicked()) selected = &go;
    if (open) {
        for (GameObject* child : go.transform().children())
            if (child) Tree(*child, selected);
        // TreeNodeEx pushes a level only when it returns true, so the pop belongs inside this
        // branch. Leaves count as open and pass through here as well.
        ImGui::TreePop();
    }
}

}  // namespace

// Shows two windows: the object trees of the active and persistent scenes, then the details of the
// selected object. The selection is a handle, so once the object is gone it resolves to null and
// the second window is not drawn.
void DevOverlay::DrawInspector() {
    ImGui::SetNextWindowPos(ImVec2(10, 320), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 380), ImGuiCond_FirstUseEver);
    ImGui::Begin("Objects");
    for (Scene* scene : {&World::Get().ActiveScene(), &World::Get().PersistentScene()}) {
        if (ImGui::CollapsingHeader(scene->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            for (GameObject* root : scene->RootObjects())
                if (root) Tree(*root, selected_);
    }
    ImGui::End();

    GameObject* go = selected_.Get();
    if (!go) return;
    ImGui::SetNextWindowPos(ImVec2(440, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 500), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    ImGui::TextUnformatted(ObjectPath(*go).c_str());
    bool active = go->activeSelf();
    // Checkbox returns true only in the frame it is toggled, so SetActive runs on a change and not
    // every frame. It edits the object's own flag: under an inactive parent the box can be ticked
    // while the row is grey.
    if (ImGui::Checkbox("active", &active)) go->SetActive(active);
    ImGui::Text("tag %s, layer %d", go->tag().c_str(), go->layer());
    const Transform& t = go->transform();
    const Vec3 p = t.position(), e = t.eulerAngles(), s = t.localScale();
    ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
    ImGui::Text("rotation %.1f %.1f %.1f", e.x, e.y, e.z);
    ImGui::Text("scale %.2f %.2f %.2f", s.x, s.y, s.z);
    // Entry ci here must describe go->components()[ci], because the edits below look up the
    // component by the same index.
    const std::vector<InspectorComponent> comps = DescribeComponents(*go);
    for (size_t ci = 0; ci < comps.size(); ++ci) {
        const InspectorComponent& c = comps[ci];
        // Two components of one type have the same field labels; the index in the ID keeps their
        // widgets apart.
        ImGui::PushID(static_cast<int>(ci));
        if (ImGui::CollapsingHeader(c.typeName.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // When this pointer is null the fields are still drawn, but edits are ignored.
            Component* comp = go->components()[ci].get();
            bool enabled = c.enabled;
            if (ImGui::Checkbox("enabled", &enabled) && comp) comp->setEnabled(enabled);
            for (const InspectorField& f : c.fields) {
                // Each field edits as its JSON text; Enter applies it like a scene file would.
                char buf[512];
                // The buffer is refilled from the current value every frame; ImGui keeps its own
                // copy while a field is being typed in, so the typing survives. strncpy adds no
                // terminator when the text fills all 511 characters, hence the next line.
                std::strncpy(buf, f.value.c_str(), sizeof(buf) - 1);
                buf[sizeof(buf) - 1] = '\0';
                if (ImGui::InputText(f.name.c_str(), buf, sizeof(buf),
                                     ImGuiInputTextFlags_EnterReturnsTrue) &&
                    comp) {
                    std::string why;
                    // A successful edit clears the message; a rejected one leaves its reason on
                    // show until the next edit is applied.
                    editError_ = SetField(*comp, f.name, buf, &why) ? std::string() : why;
                }
            }
        }
        ImGui::PopID();
    }
    // Passed through "%s" so that a percent sign in the message is not read as a format.
    if (!editError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "%s", editError_.c_str());
    ImGui::End();
}

}  // namespace engine::view
