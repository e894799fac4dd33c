// The Hardcover side of the peer benchmark: the scenario of bench/peer/make_scenario.py built as
// a scene (a floor and boxes with box colliders, a navigation surface over them, agents walking
// their routes of cover points and looking at the middle with one ray a frame, props on endless
// tweens), then the whole frame (World::RunFrame) timed over the scenario's frames.
//
//   hc_peer_bench SCENARIO.json [--without walk,rays,agents,tweens,boxes] [--avoidance]
//                 [--export-navmesh FILE]
//
// --avoidance lets the walkers steer round each other (the crowd's obstacle avoidance), which
// the other side's walkers do not do; off by default, so both sides do the same work.
//
// Prints one line: `hardcover per_frame_us=… frames=… ray_hits=… legs=…`.
// --export-navmesh writes the mesh's polygons for the other engine, which walks the same ones.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "engine/runtime/World.h"

namespace {

using engine::Vec3;

Vec3 ReadVec3(const nlohmann::json& j) {
    return Vec3(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
}

struct Totals {
    long rayHits = 0;
    long legs = 0;
};
Totals gTotals;

}  // namespace

// One walker of the scenario: heads for the next cover point of its route when it reaches one,
// and every frame casts a ray from its eyes to the middle of the floor.
class PeerWalker : public engine::Component {
    HC_COMPONENT(PeerWalker, engine::Component)
public:
    std::vector<Vec3> route;
    Vec3 lookAt{0.0f};
    float eye = 1.6f;
    float arrive = 0.5f;
    bool walk = true;
    bool rays = true;

    void Start() override {
        agent_ = gameObject().GetComponent<engine::NavMeshAgent>();
        if (walk && agent_ && route.size() > 1) agent_->SetDestination(route[next_ = 1]);
    }
    void Update() override {
        if (walk && agent_ && !agent_->pathPending() && agent_->remainingDistance() <= arrive) {
            next_ = (next_ + 1) % route.size();
            agent_->SetDestination(route[next_]);
            ++gTotals.legs;
        }
        if (rays) {
            const Vec3 from = transform().position() + Vec3(0.0f, eye, 0.0f);
            if (engine::Physics::Linecast(from, lookAt)) ++gTotals.rayHits;
        }
    }

private:
    engine::NavMeshAgent* agent_ = nullptr;  // on the same object, which it never outlives
    size_t next_ = 0;
};

HC_DEFINE_COMPONENT(PeerWalker) {}

namespace {

bool Has(const std::string& list, const char* part) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (item == part) return true;
    return false;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: hc_peer_bench SCENARIO.json [--without walk,rays,agents,tweens,boxes] "
                 "[--avoidance] [--export-navmesh FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string without, exportPath;
    bool withAvoidance = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--without" && i + 1 < argc) {
            without = argv[++i];
        } else if (a == "--avoidance") {
            withAvoidance = true;
        } else if (a == "--export-navmesh" && i + 1 < argc) {
            exportPath = argv[++i];
        } else {
            return Usage();
        }
    }
    nlohmann::json s;
    try {
        std::ifstream f(argv[1]);
        if (!f) throw std::runtime_error("cannot open the file");
        s = nlohmann::json::parse(f);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hc_peer_bench: %s: %s\n", argv[1], e.what());
        return 1;
    }
    const bool boxes = !Has(without, "boxes"), tweens = !Has(without, "tweens");
    const bool agents = !Has(without, "agents");
    const bool walk = agents && !Has(without, "walk"), rays = agents && !Has(without, "rays");
    const bool avoidance = withAvoidance || s.at("agent").value("avoidance", false);

    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::World& world = engine::World::Get();
    world.Reset();
    engine::Time::Reset();
    engine::Scene& scene = world.ActiveScene();
    constexpr int kLevelLayer = 11;
    auto addBox = [&scene](const char* name, const nlohmann::json& b) {
        engine::GameObject& go = scene.CreateObject(name);
        go.setLayer(kLevelLayer);
        go.transform().setPosition(ReadVec3(b.at("center")));
        go.AddComponent<engine::BoxCollider>()->setSize(ReadVec3(b.at("size")));
    };
    addBox("Floor", s.at("floor"));
    if (boxes)
        for (const auto& b : s.at("boxes")) addBox("Box", b);

    const nlohmann::json& a = s.at("agent");
    engine::GameObject& ground = scene.CreateObject("Navigation");
    auto* surface = ground.AddComponent<engine::NavMeshSurface>();
    surface->useCache = false;
    surface->agentRadius = a.at("radius").get<float>();
    surface->agentHeight = a.at("height").get<float>();
    if (!surface->BuildNavMesh() || !surface->navMesh()) {
        std::fprintf(stderr, "hc_peer_bench: the navigation mesh was not built\n");
        return 1;
    }
    if (!exportPath.empty()) {
        std::vector<Vec3> verts;
        std::vector<std::vector<uint32_t>> polys;
        surface->navMesh()->ExportPolygons(verts, polys);
        nlohmann::json out;
        out["vertices"] = nlohmann::json::array();
        for (const Vec3& v : verts) out["vertices"].push_back({v.x, v.y, v.z});
        out["polygons"] = polys;
        std::ofstream f(exportPath);
        f << out.dump() << "\n";
        if (!f) {
            std::fprintf(stderr, "hc_peer_bench: could not write %s\n", exportPath.c_str());
            return 1;
        }
        return 0;
    }

    std::vector<Vec3> covers;
    for (const auto& c : s.at("covers")) covers.push_back(ReadVec3(c));
    if (agents)
        for (const auto& entry : s.at("agents")) {
            engine::GameObject& go = scene.CreateObject("Agent");
            std::vector<Vec3> route;
            for (const auto& i : entry.at("route")) route.push_back(covers.at(i.get<size_t>()));
            go.transform().setPosition(route.front());
            auto* agent = go.AddComponent<engine::NavMeshAgent>();
            agent->speed = a.at("speed").get<float>();
            agent->radius = a.at("radius").get<float>();
            agent->height = a.at("height").get<float>();
            agent->acceleration = 50.0f;  // the other side walks at full speed at once
            agent->autoBraking = false;
            // The other side's walkers follow their paths without steering round each other.
            agent->obstacleAvoidance = avoidance;
            auto* w = go.AddComponent<PeerWalker>();
            w->route = std::move(route);
            w->lookAt = ReadVec3(s.at("look_at"));
            w->eye = a.at("eye").get<float>();
            w->arrive = a.at("arrive").get<float>();
            w->walk = walk;
            w->rays = rays;
        }
    if (tweens)
        for (const auto& p : s.at("props")) {
            engine::GameObject& go = scene.CreateObject("Prop");
            go.transform().setPosition(ReadVec3(p.at("position")));
            engine::Tween::MoveBy(go, ReadVec3(p.at("offset")),
                                  {.time = p.at("period").get<float>(),
                                   .ease = engine::Ease::EaseInOutSine,
                                   .loop = engine::LoopType::PingPong});
        }

    const int frames = s.at("frames").get<int>();
    const float dt = s.at("dt").get<float>();
    world.RunFrame(dt);  // Start, first paths
    gTotals = {};
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.RunFrame(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
    std::printf("hardcover per_frame_us=%.2f frames=%d ray_hits=%ld legs=%ld\n", us, frames,
                gTotals.rayHits, gTotals.legs);
    world.Reset();
    return 0;
}
