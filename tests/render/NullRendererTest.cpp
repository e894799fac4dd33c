// The headless backend records what it was asked for; pictures and meshes
// are checked the same way as with a real context.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/demo/DemoScene.h"
#include "engine/render/NullRenderer.h"

using namespace engine::render;

namespace {

// Only builds the path and creates nothing. The process id keeps test processes running side by
// side off each other's files, but within one process the same name gives the same path again, so
// each test passes its own name and removes what it wrote.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("hc_render_" + std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(NullRenderer, RecordsCountsAndTheLastFrame) {
    NullRenderer r({1280, 720});
    RenderFrame frame;
    for (int i = 0; i < 3; ++i) frame.meshes.push_back(MeshDraw{PrimitiveMesh(Primitive::Box)});
    frame.figures.resize(2);
    frame.particles.resize(40);
    frame.decals.resize(1);
    frame.worldBars.resize(4);
    frame.screen.Rect({{0, 0}, {10, 10}}, {1, 0, 0, 1});
    UiText t;
    t.text = "Mission Failed";
    frame.screen.Text(t);
    r.Render(frame);
    r.Present();
    const RenderStats& s = r.Stats();
    EXPECT_EQ(s.frames, 1u);
    EXPECT_EQ(s.meshesSubmitted, 3);
    EXPECT_EQ(s.figuresSubmitted, 2);
    EXPECT_EQ(s.particles, 40);
    EXPECT_EQ(s.decals, 1);
    EXPECT_EQ(s.worldBars, 4);
    // A plain rectangle counts as an image, so one Rect and one Text give one of each.
    EXPECT_EQ(s.uiImages, 1);
    EXPECT_EQ(s.uiTexts, 1);
    EXPECT_EQ(r.PresentCount(), 1);
    const auto& cmds = r.LastFrame().screen.Commands();
    // Fatal on a mismatch, because the next check indexes the second command. Commands keep the
    // order they were added in, so the text sits at index 1, and std::get would throw if another
    // kind were there.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(std::get<UiText>(cmds[1]).text, "Mission Failed");
    // A later, smaller frame replaces the record entirely.
    frame.ClearDraws();
    // The frame count runs on across renders (1, then 2), while the submitted counts describe the
    // latest frame alone and drop from 3 meshes to 0.
    r.Render(frame);
    EXPECT_EQ(r.Stats().frames, 2u);
    EXPECT_EQ(r.Stats().meshesSubmitted, 0);
    EXPECT_TRUE(r.LastFrame().screen.Empty());
    Image img;
    EXPECT_FALSE(r.ReadPixels(img));
}

TEST(NullRenderer, DemoSceneSubmitsEveryKindOfDraw) {
    NullRenderer r({2340, 1080});
    DemoSceneOptions opt;
    opt.extraProps = 50;
    DemoScene scene(r, opt);
    RenderFrame frame;
    scene.Build(1.0f, frame);
    r.Render(frame);
    const RenderStats& s = r.Stats();
    EXPECT_GT(s.meshesSubmitted, 100);
    EXPECT_GE(s.figuresSubmitted, 10);
    EXPECT_GT(s.particles, 50);
    EXPECT_GT(s.decals, 0);
    EXPECT_GT(s.worldBars, 0);
    EXPECT_GT(s.worldTexts, 0);
    EXPECT_GT(s.uiImages, 10);
    EXPECT_GT(s.uiTexts, 5);
    // More than 100 mesh draws leave just two live meshes, so draws share meshes instead of each
    // creating one.
    EXPECT_EQ(r.LiveMeshes(), 2);
}

TEST(NullRenderer, MissingOrBrokenPicturesGiveAnErrorAndTheFallback) {
    NullRenderer r({640, 360});
    const std::filesystem::path missing = TempPath("missing.png");
    TextureLoad load = r.LoadTexture(missing.string());
    EXPECT_FALSE(load.status.ok);
    EXPECT_NE(load.status.message.find(missing.string()), std::string::npos);
    EXPECT_EQ(load.texture, BuiltinTextureHandle(BuiltinTexture::Fallback));
    // The fallback has a real size, so a caller that ignores the failed status can still lay out
    // with the handle it got.
    EXPECT_EQ(r.TextureSize(load.texture), glm::ivec2(64, 64));

    const std::filesystem::path broken = TempPath("broken.png");
    {
        // The inner scope closes the stream, so the bytes are on disk before the load reads them.
        // Binary mode keeps the line endings in the signature untouched.
        std::ofstream f(broken, std::ios::binary);
        // A valid PNG signature followed by plain text: a check of the first bytes alone would
        // accept it, so the failure has to come from decoding.
        f << "\x89PNG\r\n\x1a\n this is not really a picture";
    }
    load = r.LoadTexture(broken.string());
    EXPECT_FALSE(load.status.ok);
    EXPECT_EQ(load.texture, BuiltinTextureHandle(BuiltinTexture::Fallback));
    // The missing file and the undecodable one both count.
    EXPECT_EQ(r.FailedTextureLoads(), 2);
    std::filesystem::remove(broken);
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    // Unequal sides expose swapped width and height. The colours peak at 6 * 30 = 180 and 4 * 50 =
    // 200, so they fit a byte and no two pixels are alike.
    Image img(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            img.SetPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50), 77, 255});
    const std::filesystem::path p = TempPath("roundtrip.png");
    ASSERT_TRUE(img.SavePng(p.string()));
    Image back;
    ASSERT_TRUE(Image::LoadFile(p.string(), back));
    EXPECT_EQ(back.Width(), 7);
    EXPECT_EQ(back.Height(), 5);
    EXPECT_EQ(back.Data(), img.Data());
    std::filesystem::remove(p);
    EXPECT_FALSE(Image{}.SavePng(p.string()));
    EXPECT_FALSE(img.SavePng("/nonexistent/dir/shot.png"));
}

TEST(MeshData, ValidateRefusesWhatTheGpuCannotDraw) {
    MeshData good = MeshData::Box();
    std::string why;
    EXPECT_TRUE(good.Validate(&why));
    struct Case {
        const char* name;
        void (*breakIt)(MeshData&);
    };
    const Case cases[] = {
        {"no triangles", [](MeshData& m) { m.indices.clear(); }},
        {"index out of range", [](MeshData& m) { m.indices[4] = 9999; }},
        {"partial triangle", [](MeshData& m) { m.indices.pop_back(); }},
        {"non-finite vertex", [](MeshData& m) { m.vertices[2].position.y = std::nanf(""); }},
    };
    NullRenderer r({64, 64});
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's damage can't cause the next one's refusal.
        MeshData m = good;
        c.breakIt(m);
        // Without this, text left by the previous case would satisfy the check for a reason.
        why.clear();
        EXPECT_FALSE(m.Validate(&why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_FALSE(r.CreateMesh(m, &why).Valid()) << c.name;
    }
}

TEST(MeshData, PrimitivesHaveTheDocumentedSizes) {
    struct Case {
        Primitive p;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {Primitive::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {Primitive::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {Primitive::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        const MeshData m = MeshData::Build(c.p);
        EXPECT_TRUE(m.Validate(nullptr));
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m.BoundsMin()[a], c.min[a], 0.02f)
                << static_cast<int>(c.p) << " axis " << a;
            EXPECT_NEAR(m.BoundsMax()[a], c.max[a], 0.02f)
                << static_cast<int>(c.p) << " axis " << a;
        }
        // Every triangle faces outwards (away from the middle of the shape).
        const glm::vec3 mid = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]].position,
                            b = m.vertices[m.indices[i + 1]].position,
                            cc = m.vertices[m.indices[i + 2]].position;
            // The cross product follows the winding: edges (1,0,0) and (0,1,0) give (0,0,1). A
            // triangle collapsed to a line gives zero and fails the strict comparison below.
            const glm::vec3 n = glm::cross(b - a, cc - a);
            // A flat plane has no inside: the offset from its middle lies in the plane, so the dot
            // product would be 0. Its triangles must face up instead.
            if (c.p == Primitive::Plane)
                EXPECT_GT(n.y, 0.0f);
            else
                EXPECT_GT(glm::dot(n, (a + b + cc) / 3.0f - mid), 0.0f)
                    << static_cast<int>(c.p) << " tri " << i / 3;
        }
    }
}
