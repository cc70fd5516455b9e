/*
 * Checks how a character is baked into a single textured quad, first by its geometry and then by
 * its pixels. The plain tests read size, vertices, material and layers from the copy, while the
 * pixel tests read the texture back and also draw the copy on screen. The last test goes through
 * the hint hand's service instead, with a letter from the shared art. Where a test places a
 * character away from the origin or turns it, that is to show that the bake works relative to the
 * character.
 */
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/module.h"
#include "app/world/tests/state_sound_stand_in.h"
#include "app/world/tests/world_test.h"
#include "app/world/tools/bake_and_clone_character.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/render/texture.h"

namespace Zelk::Quorvane {
namespace {

using BakeTest = WorldTest;

TEST_F(BakeTest, ACharacterBecomesOneUprightQuadAsLargeAsItsBox) {
    const Ref<SceneObject> character = SceneObject::Create("Letter");
    character->transform->SetPosition({50, 10, 0});
    character->transform->SetEulerAngles({0, 0, 30});
    character->layer = 3;
    const Ref<SceneObject> part = AddShape({301, 200}, {20, 40, 0}, character->transform);
    // Differs from the root's layer, so the check at the end can tell that the bake moved the part
    // to layer 3 and left it there.
    part->layer = 5;
    // Measured upright: the box centre lies 20 right of and 40 above the position.
    const Ref<SceneObject> copy = BakeAndCloneCharacter::Instance().BakeCharacter(character);

    EXPECT_EQ(copy->name, "ClonedCharacter");
    EXPECT_EQ(copy->transform->Position(), Vector3());
    EXPECT_EQ(copy->transform->EulerAngles(), Vector3());
    const Ref<MeshRenderer> renderer = copy->GetComponent<MeshRenderer>();
    const auto texture = std::dynamic_pointer_cast<RenderTexture>(renderer->SharedMaterial()->MainTexture());
    ASSERT_TRUE(texture);
    // Sized from the upright box. Measured with the 30 degree turn still on, the box would be
    // larger than 301 by 200.
    EXPECT_EQ(texture->Size(), Vector2(301, 200));
    EXPECT_EQ(texture->name, "Letter_tex");
    EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Unlit/Transparent");
    // Corners relative to the character's position. Vertically 40 less and plus 100 gives -60 and
    // 140; horizontally half of 301 counts as 150, so 20 less and plus 150 gives -130 and 170, one
    // unit narrower than the texture.
    const std::vector<Vector3> quad{{-130, -60, 0}, {-130, 140, 0}, {170, 140, 0}, {170, -60, 0}};
    EXPECT_EQ(renderer->mesh->Vertices(), quad);
    // In the same order as the vertices: bottom left, top left, top right, bottom right. A
    // different order would turn or mirror the picture.
    EXPECT_EQ(renderer->mesh->Uvs(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(copy->GetComponent<BoxCollider>());

    // The bake needs the character upright, so its own rotation has to be put back afterwards.
    EXPECT_THAT(character->transform->EulerAngles(), IsNear(Vector3(0, 0, 30)));
    EXPECT_EQ(part->layer, 3);
    EXPECT_EQ(character->layer, 3);
}

// With no renderer there is no box to measure, and the texture must still get a size of at least
// one pixel each way.
TEST_F(BakeTest, ACharacterThatShowsNothingStillGetsAPixel) {
    const Ref<SceneObject> character = SceneObject::Create("Empty");
    character->transform->SetPosition({5, 5, 0});

    const Ref<SceneObject> copy = BakeAndCloneCharacter::Instance().BakeCharacter(character);

    const Ref<MeshRenderer> renderer = copy->GetComponent<MeshRenderer>();
    const auto texture = std::dynamic_pointer_cast<RenderTexture>(renderer->SharedMaterial()->MainTexture());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Size(), Vector2(1, 1));
}

// Registers the behaviours in the constructor, before a test loads a template that refers to them.
class BakePixelTest : public PixelTest {
protected:
    BakePixelTest() {
        World::RegisterTypes();
        Types::Register<StandIns::StateWithSound>();
    }
};

TEST_F(BakePixelTest, TheCopyShowsTheCharactersPictureWhereItStood) {
    const Ref<SceneObject> character = SceneObject::Create("Letter");
    character->transform->SetPosition({-50, 0, 0});
    const Ref<MeshRenderer> left = AddQuad({-20, -10, 20, 20}, Color::Red());
    const Ref<MeshRenderer> right = AddQuad({0, -10, 20, 20}, Color::Blue());
    // The quads keep their local places under the character at -50, so red covers -70 to -50 and
    // blue -50 to -30. Together they are 40 by 20, the size expected of the texture.
    for (const auto& part : {left, right}) part->transform->SetParent(character->transform, false);

    const Ref<SceneObject> copy = BakeAndCloneCharacter::Instance().BakeCharacter(character);
    const auto texture =
        std::dynamic_pointer_cast<RenderTexture>(copy->GetComponent<MeshRenderer>()->SharedMaterial()->MainTexture());
    ASSERT_EQ(texture->Size(), Vector2(40, 20));
    const std::shared_ptr<Texture> picture = texture->ReadBack();
    // Column 10 is the middle of the red half and column 30 the middle of the blue one; the
    // tolerance of 8 allows for rounding in the colours.
    EXPECT_TRUE(IsColor(Color32(picture->GetPixel(10, 10)), Color32(Color::Red()), 8));
    EXPECT_TRUE(IsColor(Color32(picture->GetPixel(30, 10)), Color32(Color::Blue()), 8));

    // Shown in its stead, the copy draws the same picture.
    Destroy(character);
    // The mesh is relative to the character's position, so the copy has to be moved there to cover
    // the same spot. Then -60 falls on red, -40 on blue and -80 outside both.
    copy->transform->SetPosition({-50, 0, 0});
    Shoot();
    EXPECT_TRUE(IsColor(PixelAt(-60, 0), Color32(Color::Red()), 8));
    EXPECT_TRUE(IsColor(PixelAt(-40, 0), Color32(Color::Blue()), 8));
    EXPECT_TRUE(IsColor(PixelAt(-80, 0), Color32(Color::Black()), 8));
}

TEST_F(BakePixelTest, ALetterOfTheSharedArtBecomesAPictureOfItsGlyph) {
    const Ref<SceneObject> root = SceneObject::Create("Member");
    root->transform->SetPosition({0, -300, 0});
    const Ref<SceneObject> letter = Instantiate(Resources::LoadTemplate("Letters/Live/Live_A"), root->transform);
    const Ref<HandHelperMemberPhonics> member = root->AddComponent<HandHelperMemberPhonics>();
    Step();

    HelperInitService init;
    const auto [picture, material] = init.ReturnPreparedCopyOfMember(member);
    const auto texture = std::dynamic_pointer_cast<RenderTexture>(material->MainTexture());
    ASSERT_TRUE(texture);
    // The glyph is at most 550 wide and spans 590 in height; a part of the picture shows it.
    EXPECT_GT(texture->Width(), 300);
    EXPECT_GT(texture->Height(), 500);
    const std::shared_ptr<Texture> pixels = texture->ReadBack();
    int drawn = 0;
    // Looks at each fourth pixel both ways, a sixteenth of them all. A picture of 400 by 600 gives
    // 15000 samples, of which more than 3000 but not all must be opaque: neither an empty picture
    // nor a filled rectangle passes.
    for (int y = 0; y < pixels->Height(); y += 4) {
        for (int x = 0; x < pixels->Width(); x += 4) drawn += pixels->GetPixel(x, y).a > 0.5f;
    }
    EXPECT_GT(drawn, pixels->Width() * pixels->Height() / 16 / 5);
    EXPECT_LT(drawn, pixels->Width() * pixels->Height() / 16);
    // The letter in the scene must keep its arm solver's node; preparing the picture may not strip
    // the original.
    EXPECT_TRUE(letter->transform->FindDeep("ARM_RIGHT_IK"));
}

}  // namespace
}  // namespace Zelk::Quorvane
