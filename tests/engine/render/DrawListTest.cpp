/*
 * Builds small scenes and checks the batches a DrawList makes of them: how many draws, what each
 * holds and in which order. A Fixture owns the scene, the camera and the shared resources. Its
 * Build collects the running render components into a RenderList and turns that into the DrawList,
 * whose batches are ranges into shared arrays: first and count into instances, or mergedFirst and
 * mergedCount into merged indices. Tests add objects first, call Build, then follow those ranges
 * back to positions and colours.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

using namespace engine;

namespace {

constexpr int kHeightPixels = 960;

// The camera stays at the origin looking along +z, so an object's z is its distance along the view
// axis. Members are initialised in the order declared, so scene must stay ahead of camera, which
// is created in it.
struct Fixture {
    Scene scene;
    Camera* camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    std::shared_ptr<Mesh> quad = MeshShapes::Quad();
    Texture dot{2, 2, Color::White()};
    std::unique_ptr<FontSet> fonts = FontSet::LoadDefault();
    FontAtlas atlas;
    DrawList list;

    // Can be called again after the scene has changed: the RenderList starts empty each time and
    // the DrawList is built anew. Batches point at meshes, which stay alive through the components
    // that hold them.
    void Build() {
        scene.Frame(0);  // components are drawn from the frame after they were added
        RenderList r;
        scene.ForEachRunning([&](Component& c) {
            if (auto* rc = dynamic_cast<RenderComponent*>(&c)) rc->Collect(r);
        });
        list.Build(r, *camera, 1, kHeightPixels, {quad.get(), &dot, fonts.get(), &atlas});
    }
    MeshRenderer& Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at = {0, 0, 10}) {
        GameObject& o = scene.CreateObject("Thing");
        o.transform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    }
};

// Sums what the batches draw, whatever their number. For a merged batch, count is the number of
// parts, so the sum still counts objects.
std::size_t Instances(const std::vector<DrawList::Batch>& batches) {
    std::size_t n = 0;
    for (const auto& b : batches) n += b.count;
    return n;
}

}  // namespace

TEST(DrawList, OpaqueMeshesBatchByMeshTextureAndShading) {
    Fixture f;
    auto box = MeshShapes::Box();
    std::vector<std::shared_ptr<Material>> colours;
    for (int i = 0; i < 6; ++i) colours.push_back(Material::Create({i / 6.0f, 1, 0, 1}));
    // Neighbouring boxes differ in colour because of i % 6, so one batch for all 120 shows that
    // colour does not split a draw.
    for (int i = 0; i < 120; ++i) f.Add(box, colours[static_cast<std::size_t>(i % 6)], {float(i % 10), 0, float(i / 10)});
    auto& ground = f.Add(MeshShapes::Plane(10, 10), Material::Create({0.3f, 0.8f, 0.3f, 1}));
    ground.castShadows = false;
    auto textured = Material::Create(Color::White());
    textured->SetTexture(Material::kBaseMap, std::make_shared<Texture>(4, 4));
    f.Add(box, textured);
    f.Add(box, Material::Create(Color::White(), Material::Shading::Unlit));
    f.Build();

    // Boxes: one batch for the six colours, one textured, one unlit; and the ground.
    EXPECT_EQ(f.list.opaque.size(), 4u);
    // 120 coloured boxes, the textured one, the unlit one and the ground make 123; without the
    // ground, 122 cast shadows.
    EXPECT_EQ(Instances(f.list.opaque), 123u);
    ASSERT_EQ(f.list.shadowCasters.size(), 1u) << "every box casts in one draw, the ground does not";
    EXPECT_EQ(f.list.shadowCasters[0].count, 122u);
    EXPECT_TRUE(f.list.transparent.empty());
    // Each instance keeps its own material's colour.
    const auto& first = f.list.opaque.front();
    // The reds are i / 6 for i from 0 to 5, six distinct values. A batch that took its colour from
    // one material would leave a single value in the set.
    std::set<float> reds;
    for (std::size_t i = first.first; i < first.first + first.count; ++i) reds.insert(f.list.instances[i].color.x);
    EXPECT_EQ(reds.size(), 6u);
}

TEST(DrawList, SeeThroughThingsSortFarToNearWithSortingOrderFirst) {
    Fixture f;
    auto glass = Material::Create({1, 1, 1, 0.5f}, Material::Shading::Lit, Material::Blend::Transparent);
    f.Add(MeshShapes::Box(), glass, {0, 0, 5});
    f.Add(MeshShapes::Box(), glass, {0, 0, 30});
    auto& sky = f.scene.CreateObject("Sky").AddComponent<SpriteRenderer>();
    sky.transform().SetPosition({0, 0, 2});  // near, but drawn first by its order
    sky.sortingOrder = -10;
    auto& fog = f.scene.CreateObject("Fog").AddComponent<SpriteRenderer>();
    fog.transform().SetPosition({0, 0, 20});
    f.Build();

    ASSERT_EQ(Instances(f.list.transparent), 4u);
    std::vector<float> z;
    for (const auto& b : f.list.transparent)
        for (std::size_t i = b.first; i < b.first + b.count; ++i) z.push_back(f.list.instances[i].model[3].z);
    // The sky leads at z 2 because its order of -10 is below the default. The other three share
    // the default order and go by distance: 30, 20, 5. Column 3 of the model matrix is the
    // translation.
    EXPECT_EQ(z, (std::vector<float>{2, 30, 20, 5}));
}

TEST(DrawList, SeeThroughThingsOfAKindShareADrawWhereNothingBetweenCoversThem) {
    // Four gates, each a see-through panel with sparks just in front of it, 10 to 16 units
    // away: side by side on screen, or one behind another on the view axis.
    struct Case {
        // Distance between neighbouring gates along x. At 2 the one-unit panels stand at x -3, -1,
        // 1 and 3 with gaps between them; at 0 they cover each other.
        float spacing;
        std::size_t draws;
    };
    // Side by side, all panels can go in one draw and all sparks in a second. One behind another,
    // panel and sparks must alternate for the blending to come out right: 4 x 2 = 8 draws.
    for (const Case c : {Case{2, 2}, Case{0, 8}}) {
        Fixture f;
        auto panel = MeshShapes::Quad(1, 1);
        // Makes a new material for every panel, so sharing a draw cannot depend on sharing a
        // material object.
        const auto tint = [] {
            return Material::Create({1, 0, 0, 0.4f}, Material::Shading::Unlit, Material::Blend::Transparent);
        };
        for (int i = 0; i < 4; ++i) {
            const auto n = static_cast<float>(i);
            const Vec3 at{c.spacing * (n - 1.5f), 0, 10 + 2 * n};
            f.Add(panel, tint(), at);
            auto& sparks = f.scene.CreateObject("Sparks").AddComponent<ParticleSystem>();
            // A tenth of a unit nearer the camera than the panel, so the sparks have to be painted
            // after their own panel.
            sparks.transform().SetPosition(at - Vec3(0, 0, 0.1f));
            sparks.Emit(20);
        }
        // A gate passed: behind the camera, it is not drawn at all.
        f.Add(panel, tint(), {0, 0, -5});
        f.Build();
        ASSERT_EQ(f.list.transparent.size(), c.draws) << "spacing " << c.spacing;
        // Four panels and 4 x 20 sparks make 84. The fifth panel, at z -5, would make it 85.
        EXPECT_EQ(Instances(f.list.transparent), 4u + 4 * 20);
        // Whatever the grouping, each draw keeps its things far to near.
        for (const auto& b : f.list.transparent) {
            if (b.mesh != panel.get()) continue;
            for (std::size_t i = b.first + 1; i < b.first + b.count; ++i)
                EXPECT_GT(f.list.instances[i - 1].model[3].z, f.list.instances[i].model[3].z) << c.spacing;
        }
        EXPECT_EQ(f.list.transparent.front().mesh, panel.get()) << "the farthest panel goes first";
    }
}

TEST(DrawList, ParticlesAndWorldTextShareOneDrawEach) {
    Fixture f;
    auto& ps = f.scene.CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.transform().SetPosition({0, 0, 10});
    ps.Emit(200);
    for (int i = 0; i < 46; ++i) {
        auto& label = f.scene.CreateObject("Zone").AddComponent<TextLabel3D>();
        // Always four visible glyphs, as both numbers have one digit: i = 7 gives 1 + 7 = 8 and 2
        // x 2 = 4, so "x8.4". That is what makes 46 x 4 the expected count.
        label.text = "x" + std::to_string(1 + i % 9) + "." + std::to_string(i % 5 * 2);
        label.transform().SetPosition({0, 0, 20.0f + i * 7});
    }
    f.Build();
    ASSERT_EQ(f.list.transparent.size(), 1u);
    EXPECT_EQ(f.list.transparent[0].count, 200u);
    ASSERT_EQ(f.list.text.size(), 1u);
    EXPECT_EQ(f.list.text[0].count, 46u * 4) << "one quad per visible glyph of the 46 labels";
}

TEST(DrawList, ARimGoesUnderItsLettersAndLabelsOnTopGetABatchOfTheirOwn) {
    Fixture f;
    auto& rimmed = f.scene.CreateObject("Popup").AddComponent<TextLabel3D>();
    rimmed.text = "+1";
    rimmed.size = 1;
    rimmed.color = {1, 1, 0, 0.5f};
    rimmed.outlineWidth = 0.05f;
    rimmed.outlineColor = {0, 0, 0, 0.8f};
    rimmed.onTop = true;
    rimmed.transform().SetPosition({0, 0, 10});
    auto& plain = f.scene.CreateObject("Zone").AddComponent<TextLabel3D>();
    plain.text = "x2";
    plain.transform().SetPosition({0, 0, 20});
    f.Build();
    ASSERT_EQ(f.list.text.size(), 1u);
    // Two glyphs without an outline take one quad each; a rim would double them.
    EXPECT_EQ(f.list.text[0].count, 2u);
    ASSERT_EQ(f.list.textOnTop.size(), 1u);
    const DrawList::Batch& top = f.list.textOnTop[0];
    ASSERT_EQ(top.count, 4u) << "each of the two glyphs twice: rim, then letter";
    // The shift depends on the outline width relative to the text size, so both values must match
    // those set on the label above.
    const float shift = FontAtlas::OutlineThresholdShift(0.05f, 1);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& instance = f.list.instances[top.first + i];
        // Both rims come before both letters, not rim and letter in turn. Otherwise the rim of the
        // second glyph could paint over the edge of the first letter.
        const bool rim = i < 2;
        // The text shader reads the edge shift from the smoothness slot.
        EXPECT_FLOAT_EQ(instance.params.x, rim ? shift : 0) << i;
        EXPECT_EQ(instance.color, rim ? Vec4(0, 0, 0, 0.8f) : Vec4(1, 1, 0, 0.5f)) << i;
    }
}

TEST(DrawList, BoxesDrawnSmallDrawTheirDistantStandInAndKeepOneShadowDraw) {
    Fixture f;
    auto box = MeshShapes::BevelledBox({1, 1, 1}, 0.1f);
    ASSERT_NE(box->distantStandIn(), nullptr);
    auto white = Material::Create(Color::White());
    // Far and near boxes are added in turn, at z 200 to 239 and 4 to 7.9, so the two batches come
    // from sorting by size on screen and not from the order of adding. The check against z 100
    // below tells the groups apart.
    for (int i = 0; i < 40; ++i) {
        f.Add(box, white, {float(i % 4), 0, 200.0f + float(i)});  // far: a few pixels across
        f.Add(box, white, {float(i % 4), 0, 4.0f + float(i) * 0.1f});
    }
    f.Build();
    ASSERT_EQ(f.list.opaque.size(), 2u);
    const std::set<const Mesh*> drawn{f.list.opaque[0].mesh, f.list.opaque[1].mesh};
    EXPECT_EQ(drawn, (std::set<const Mesh*>{box.get(), box->distantStandIn()}));
    for (const DrawList::Batch& b : f.list.opaque) {
        EXPECT_EQ(b.count, 40u);
        const bool small = b.mesh == box->distantStandIn();
        for (std::size_t k = b.first; k < b.first + b.count; ++k)
            EXPECT_EQ(f.list.instances[k].model[3].z > 100, small) << k;
    }
    ASSERT_EQ(f.list.shadowCasters.size(), 1u) << "the shadows of all eighty in one draw";
    EXPECT_EQ(f.list.shadowCasters[0].count, 80u);

    // Same meshes, but only three are far away. They stay with the 40 near ones and draw the full
    // box, giving one batch of 43.
    Fixture few;
    for (int i = 0; i < 3; ++i) few.Add(box, white, {float(i), 0, 200});
    for (int i = 0; i < 40; ++i) few.Add(box, white, {float(i % 4), 0, 4});
    few.Build();
    ASSERT_EQ(few.list.opaque.size(), 1u) << "three small ones spare too little to pay for a draw";
    EXPECT_EQ(few.list.opaque[0].mesh, box.get());
}

TEST(DrawList, SmallMeshesShownAFewTimesShareOneDrawAndOneShadowDraw) {
    Fixture f;
    auto box = MeshShapes::Box();
    auto white = Material::Create(Color::White());
    for (int i = 0; i < 100; ++i) f.Add(box, white, {float(i), 0, 10});  // many: stays instanced
    auto red = Material::Create({1, 0, 0, 1});
    auto& wheel = f.Add(MeshShapes::Cylinder(0.3f, 0.2f, 12), red, {0, 0, 5});
    auto& mast = f.Add(MeshShapes::Box({0.1f, 1, 0.1f}), white, {1, 0, 5});
    auto& ground = f.Add(MeshShapes::Plane(10, 10), white);
    ground.castShadows = false;
    auto& unlitBox =
        f.Add(MeshShapes::Box({0.2f, 0.2f, 0.2f}), Material::Create(Color::White(), Material::Shading::Unlit), {2, 0, 5});
    f.Build();

    // The hundred boxes; the lit small parts in one merged draw, the unlit one in another.
    ASSERT_EQ(f.list.opaque.size(), 3u);
    // The order is relied on below: the instanced batch first, then the merged lit run, then the
    // merged unlit one.
    EXPECT_FALSE(f.list.opaque[0].merged);
    EXPECT_EQ(f.list.opaque[0].count, 100u);
    const DrawList::Batch& lit = f.list.opaque[1];
    EXPECT_TRUE(lit.merged);
    EXPECT_EQ(lit.count, 3u) << "wheel, mast and ground";
    // mergedCount counts indices while count counts parts, so it is the sum of the three index
    // lists.
    EXPECT_EQ(lit.mergedCount, wheel.mesh->indices().size() + mast.mesh->indices().size() + ground.mesh->indices().size());
    EXPECT_TRUE(f.list.opaque[2].merged);
    EXPECT_EQ(f.list.opaque[2].mode, DrawList::Batch::Mode::Unlit);

    ASSERT_EQ(f.list.shadowCasters.size(), 2u);
    const DrawList::Batch& shadows = f.list.shadowCasters[1];
    EXPECT_TRUE(shadows.merged);
    // Shading does not matter to a shadow, so the unlit box joins the lit parts here although it
    // has a draw of its own in the opaque pass.
    EXPECT_EQ(shadows.count, 3u) << "wheel, mast and the unlit box; the ground casts none";
    EXPECT_EQ(shadows.mergedCount,
              wheel.mesh->indices().size() + mast.mesh->indices().size() + unlitBox.mesh->indices().size());

    // Every merged vertex is placed by its own part and carries its look: the wheel's are red and
    // lie around z 5, their normals turned as the part is.
    std::size_t redVertices = 0;
    for (const DrawList::MergedVertex& v : f.list.mergedVertices)
        if (v.color[0] == 65535 && v.color[1] == 0 && v.color[2] == 0 && v.color[3] == 65535) {
            ++redVertices;
            // The wheel stands at z 5 with radius 0.3, so its vertices lie between 4.7 and 5.3.
            // Colours and params are 16-bit, with 65535 for 1; among these parts, pure red belongs
            // to the wheel alone.
            EXPECT_NEAR(v.position.z, 5, 0.3f + 1e-5f);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-5f);
            EXPECT_EQ(v.params[2], 65535) << "receives shadows";
        }
    // Exactly the wheel's own vertex count: the visible draw and the shadow draw both use the
    // wheel, yet its vertices are stored once.
    EXPECT_EQ(redVertices, wheel.mesh->vertexCount());
    for (std::size_t i = lit.mergedFirst; i < lit.mergedFirst + lit.mergedCount; ++i)
        ASSERT_LT(f.list.mergedIndices[i], f.list.mergedVertices.size());

    // When every part casts, the shadow draw spans the looks' runs side by side.
    ground.castShadows = true;
    f.Build();
    ASSERT_EQ(f.list.opaque.size(), 3u);
    const DrawList::Batch &allLit = f.list.opaque[1], &allUnlit = f.list.opaque[2];
    ASSERT_EQ(f.list.shadowCasters.size(), 2u);
    const DrawList::Batch& allShadows = f.list.shadowCasters[1];
    EXPECT_EQ(allShadows.count, 4u);
    // The unlit run begins where the lit one ends, so a single range starting at the lit run
    // covers both, and the shadow draw needs no indices of its own.
    EXPECT_EQ(allUnlit.mergedFirst, allLit.mergedFirst + allLit.mergedCount);
    EXPECT_EQ(allShadows.mergedFirst, allLit.mergedFirst);
    EXPECT_EQ(allShadows.mergedCount, allLit.mergedCount + allUnlit.mergedCount);
}

TEST(DrawList, MergingStopsWhereSixteenBitIndicesWouldRunOut) {
    Fixture f;
    auto white = Material::Create(Color::White());
    // Distinct small meshes, each shown once: together a good deal more than 16-bit indices reach.
    std::size_t shown = 0, vertices = 0;
    // Goes on until the parts hold at least a quarter more vertices than one merge may, so some of
    // them must be left out.
    while (vertices < DrawList::kMergedMostVertices * 5 / 4) {
        auto& part = f.Add(MeshShapes::Cylinder(0.3f, 0.2f, 400), white, {float(shown % 8), 0, 5 + float(shown / 8)});
        // Each part is small enough to be merged by itself; what keeps some out is the total, not
        // their own size.
        ASSERT_LE(part.mesh->vertexCount(), DrawList::kMergedMaxVertices);
        vertices += part.mesh->vertexCount();
        ++shown;
    }
    f.Build();
    EXPECT_LE(f.list.mergedVertices.size(), DrawList::kMergedMostVertices);
    // The limit must not make merging give up altogether: more than three quarters of the room is
    // still used.
    EXPECT_GT(f.list.mergedVertices.size(), DrawList::kMergedMostVertices * 3 / 4);
    std::size_t merged = 0, instanced = 0;
    // The conditional picks which of the two totals the batch is added to.
    for (const DrawList::Batch& b : f.list.opaque) (b.merged ? merged : instanced) += b.count;
    EXPECT_EQ(merged + instanced, shown) << "every part drawn once, merged or instanced";
    EXPECT_GT(instanced, 0u);
    for (DrawList::MergedIndex i : f.list.mergedIndices) ASSERT_LT(i, f.list.mergedVertices.size());
}
