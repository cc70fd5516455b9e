/*
 * Checks the spawner and its drifting items in a small scene that is stepped by hand. The fixture
 * wires a spawner to an empty container and empty data, and a test adds templates or single items
 * as it needs. Points and sizes are drawn at random, so the tests check ranges, counts and
 * relations between values rather than exact placements.
 */
#include <gmock/gmock.h>

#include "engine/testing/engine_test.h"
#include "games/space/environment/spawn_environment.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

struct EnvironmentTest : EngineTest {
    // The members below are initialized before this body runs, so the types are registered after
    // the spawner is made but before a test's first step.
    EnvironmentTest() { Types::Register<SpawnEnvironment, Star, Planet, Meteor, Fog>(); }

    /// Templates that are plain objects, named after their kind.
    static std::vector<Ref<SceneObject>> Templates(int count, const std::string& kind) {
        std::vector<Ref<SceneObject>> templates;
        for (int index = 0; index < count; ++index) {
            // Made outside the container, so that ItemsOf finds the copies and not the templates.
            const Ref<SceneObject> object = SceneObject::Create(fmt::format("{}{}", kind, index));
            object->SetActive(false);
            templates.push_back(object);
        }
        return templates;
    }

    /// The objects made from the templates of that kind.
    std::vector<Ref<SceneObject>> ItemsOf(const std::string& kind) const {
        std::vector<Ref<SceneObject>> items;
        for (const Transform* child : container->ChildList()) {
            // Copies are told apart by the start of their name, such as Star0 or Star1, and an
            // empty kind matches them all.
            if (child->sceneObject->name.starts_with(kind)) items.push_back(child->sceneObject);
        }
        return items;
    }

    // Has to be declared ahead of environment, whose initializer uses it, since members are
    // initialized in order of declaration.
    Ref<Transform> container = SceneObject::Create("Items")->transform;
    Ref<SpawnEnvironment> environment = [this] {
        const auto spawner = SceneObject::Create("Environment")->AddComponent<SpawnEnvironment>();
        spawner->itemContainer = container;
        spawner->environmentObjects = std::make_shared<EnvironmentData>();
        return spawner;
    }();
};

TEST_F(EnvironmentTest, TheGridHasAPointForEveryStepWithinTheBoundsShakenByAHundredAtMost) {
    // Both ends of the range count. At step 150 the columns run from -4500 to 4500, which makes
    // 61, and the 7600 units of height give 50 whole steps, so 51 rows.
    const std::vector<std::pair<int, std::size_t>> cases = {{150, 61 * 51}, {700, 13 * 11}, {800, 12 * 10}};
    for (const auto& [step, count] : cases) {
        const std::vector<Vector3> points = environment->GetRandomSpawnPosition(step);
        ASSERT_EQ(points.size(), count) << "step " << step;
        // The row count splits an index into column and row. At step 700 there are 11 rows, so
        // index 12 is column 1, row 1, at about (-3800, -3100).
        const int rows = static_cast<int>(std::floor((3800.f + 3800.f) / static_cast<float>(step))) + 1;
        for (std::size_t index = 0; index < points.size(); ++index) {
            // Column by column, from the bottom left.
            const float x = -4500.f + static_cast<float>(step * (static_cast<int>(index) / rows));
            const float y = -3800.f + static_cast<float>(step * (static_cast<int>(index) % rows));
            EXPECT_LE(std::abs(points[index].x - x), 100.f);
            EXPECT_LE(std::abs(points[index].y - y), 100.f);
            EXPECT_EQ(points[index].z, 0.f);
        }
    }
    // A start beyond the finish must give no points at all, not a single column.
    environment->startPosSpawnX = 10;
    environment->finishPosSpawnX = -10;
    EXPECT_TRUE(environment->GetRandomSpawnPosition(150).empty());
}

TEST_F(EnvironmentTest, CopiesComeInWholePassesOverTheTemplates) {
    // 450 is cut down to 112 passes over four templates, which is 448, and 25 to eight passes over
    // three. Asking for 3 of five templates still makes one whole pass.
    EXPECT_EQ(environment->CreateObjectItem(Templates(4, "Star"), 450).size(), 448u);
    EXPECT_EQ(environment->CreateObjectItem(Templates(3, "Meteor"), 25).size(), 24u);
    EXPECT_EQ(environment->CreateObjectItem(Templates(5, "Fog"), 3).size(), 5u) << "one copy of each";
    EXPECT_TRUE(environment->CreateObjectItem({}, 30).empty());
    for (const Ref<SceneObject>& item : ItemsOf("")) EXPECT_EQ(item->transform->Parent(), container);
}

TEST_F(EnvironmentTest, EachKindGetsItsSizeAngleAndASpeedThatGrowsWithItsSize) {
    EnvironmentData* data = environment->environmentObjects.get();
    data->stars = Templates(4, "Star");
    data->planets = Templates(5, "Planet");
    data->meteorites = Templates(3, "Meteor");
    data->fogs = Templates(2, "Fog");
    // Gives the fogs two sizes, so their speeds must differ too: 1 * 0.5 * 50 = 25 and 2 * 0.5 *
    // 50 = 50.
    data->fogs[1]->transform->SetLocalScale({2, 2, 1});
    // The spawner fills the container during this step.
    Step();

    struct Kind {
        std::string name;
        std::size_t count;
        float smallest, largest, kofSpeed;
    };
    // These counts are whole passes as well: 4 of five planets, 8 of three meteors and 15 of two
    // fogs.
    for (const Kind& kind : {Kind{"Star", 448, 0.35f, 1, 0.9f}, Kind{"Planet", 20, 0.18f, 1, 1.3f},
                             Kind{"Meteor", 24, 0.15f, 0.6f, 1.3f}, Kind{"Fog", 30, 1, 2, 0.5f}}) {
        const auto items = ItemsOf(kind.name);
        EXPECT_EQ(items.size(), kind.count) << kind.name;
        for (const Ref<SceneObject>& object : items) {
            const Ref<SpaceItem> item = object->GetComponent<SpaceItem>();
            ASSERT_TRUE(item) << kind.name;
            const float scale = object->transform->LocalScale().x;
            EXPECT_GE(scale, kind.smallest) << kind.name;
            EXPECT_LE(scale, kind.largest) << kind.name;
            EXPECT_NEAR(item->Speed(), scale * kind.kofSpeed * 50, 0.001f) << kind.name;
        }
    }
    for (const Ref<SceneObject>& object : ItemsOf("Fog")) {
        EXPECT_EQ(object->GetComponent<SpaceItem>()->TypeItem(), TypeSpaceItem::Fog);
        EXPECT_EQ(object->transform->LocalEulerAngles(), Vector3::Zero()) << "a fog keeps its template's angle";
    }
    // 3111 is 61 * 51, the grid with a step of 150.
    EXPECT_EQ(ItemsOf("Star").front()->GetComponent<SpaceItem>()->SpawnPosition()->size(), 3111u);
}

TEST_F(EnvironmentTest, AnItemThatFallsOffTheBottomComesBackNearTheTopAsItWas) {
    const Ref<Planet> planet = SceneObject::Create("Planet", container)->AddComponent<Planet>();
    planet->SetTypeItem(TypeSpaceItem::Planet);
    planet->SetSpawnPosition(std::make_shared<const std::vector<Vector3>>(environment->GetRandomSpawnPosition(800)));
    planet->SetTransform();
    planet->SetSpeed(60);
    const Vector3 scale = planet->transform->LocalScale();
    // Low enough for one step at 60 units a second to bring on the respawn.
    planet->transform->SetLocalPosition({0, -2999.5f, 0});
    Step();
    // With a step of 800 the top row lies at 3400 and the next at 2600. Shaken by 100 at most,
    // only a top-row point can reach 3200.
    EXPECT_GE(planet->transform->Position().y, 3200.f);
    EXPECT_EQ(planet->transform->LocalScale(), scale);
    EXPECT_EQ(planet->Speed(), 60.f);

    // After coming back, the item must go on falling at its old speed.
    const Vector3 before = planet->transform->Position();
    Step();
    EXPECT_NEAR(planet->transform->Position().y, before.y - 60 * Time::kStep, 0.01f);
}

TEST_F(EnvironmentTest, EveryFogRespawnsOnTheTopRowAndOneWithoutSuchAPointStaysPut) {
    const Ref<Fog> fog = SceneObject::Create("Fog", container)->AddComponent<Fog>();
    fog->SetTypeItem(TypeSpaceItem::Fog);
    fog->SetSpawnPosition(std::make_shared<const std::vector<Vector3>>(environment->GetRandomSpawnPosition(700)));
    // The point is drawn at random, so one try would prove little. The top row of the 700 grid is
    // -3800 + 10 * 700 = 3200.
    for (int respawn = 0; respawn < 20; ++respawn) {
        fog->Respawn();
        EXPECT_NEAR(fog->transform->Position().y, 3200, 100);
    }

    // The only point lies at y 0, too low to count as the top row, so there is nowhere to respawn.
    fog->SetSpawnPosition(std::make_shared<const std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}}));
    fog->transform->SetLocalPosition({5, -3500, 0});
    fog->Respawn();
    EXPECT_EQ(fog->transform->LocalPosition(), Vector3(5, -3500, 0));
    // An empty list must leave the item in place as well, here through SetTransform.
    fog->SetSpawnPosition(std::make_shared<const std::vector<Vector3>>());
    fog->SetTransform();
    EXPECT_EQ(fog->transform->LocalPosition(), Vector3(5, -3500, 0));
}

TEST_F(EnvironmentTest, StarsPlanetsAndMeteorsTurnAHundredthOfADegreeAFrame) {
    const Ref<Meteor> meteor = SceneObject::Create("Meteor", container)->AddComponent<Meteor>();
    // The meteor draws its direction and rotation speed in this first step, so the angle is
    // measured only afterwards.
    Step();
    EXPECT_THAT(meteor->inverseRotation, testing::AnyOf(1, -1));
    EXPECT_GE(meteor->rotationSpeed, 0.1f);
    EXPECT_LE(meteor->rotationSpeed, 0.8f);
    const float before = meteor->transform->EulerAngles().z;
    // A hundred frames add up to one degree, large enough to compare within 0.01.
    Step(100);
    float turned = meteor->transform->EulerAngles().z - before;
    // The angle may wrap past zero: from 0.5 to 359.5 reads as 359, and taking off 360 gives the
    // true turn of -1.
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_NEAR(turned, static_cast<float>(meteor->inverseRotation) * 1.f, 0.01f);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Space
