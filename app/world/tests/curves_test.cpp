/*
 * Drives curve editing, the spawning of copies along curves and the saving of both, through real
 * scene objects. The fixture gives the spawner an object to copy before the first step; the tests
 * then edit points, generate copies and compare the spawner's packages with what a file brings
 * back. Curves and copies both live in those packages, while the text files go by name, which a
 * separate loader uses as well.
 */
#include "app/world/tests/world_test.h"
#include "app/world/tools/curves/curve_creator.h"
#include "app/world/tools/curves/curve_serialization.h"
#include "app/world/tools/curves/curve_spawner.h"

namespace Zelk::Quorvane {
namespace {

using Points = std::vector<Vector3>;

struct CurvesTest : WorldTest {
    CurvesTest() {
        spawner->example = SceneObject::Create("Stone");
        Step();
    }
    int CopyCount() const { return spawner->transform->Find("Container with Object")->ChildCount(); }

    Ref<CurveSpawner> spawner = SceneObject::Create()->AddComponent<CurveSpawner>();
};

TEST_F(CurvesTest, EditingKeepsAPathSmooth) {
    const auto curve = SceneObject::Create()->AddComponent<CurveCreator>();
    curve->AddToCurve();
    EXPECT_EQ(curve->EvoPoint, Points({{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}}));
    EXPECT_EQ(curve->GetPoint(6), Vector3());

    curve->SetPoint(3, {1, 4});
    // Handles on both sides of a joint stay mirrored: with the joint at {1, 4}, putting one handle
    // at {0, 3} sends the other to 2 * {1, 4} - {0, 3} = {2, 5}.
    curve->SetPoint(2, {0, 3});
    curve->SetPoint(1, {5, 5});
    EXPECT_EQ(curve->EvoPoint, Points({{1, 0}, {5, 5}, {0, 3}, {1, 4}, {2, 5}, {2, 4}, {2, 3}}));

    curve->EvoPoint.clear();
    curve->AddToCurve();
    curve->Delete();
    curve->CalculateLength();
    EXPECT_NEAR(curve->LengthOfBezier, 3, 1e-4f);
}

TEST_F(CurvesTest, CopiesAreSpacedEvenlyAndReplaceTheEarlierOnes) {
    spawner->transform->SetPosition({100, 0});
    spawner->GenerateSpawn();
    // A second run over the same curve has to clear the first one's copies, or the count below
    // would be 42 instead of 21.
    spawner->GenerateSpawn();
    const CurvePackage& curve = spawner->packagesOfCurves.at(0);
    ASSERT_EQ(CopyCount(), 21);
    EXPECT_EQ(curve.generatedObjects[0]->transform->Position(), Vector3(100, 0));
    for (int index = 1; index < 21; ++index) {
        EXPECT_NEAR(Vector3::Distance(curve.setOfPoints[index - 1], curve.setOfPoints[index]), 0.981f, 0.003f);
    }

    spawner->ClearInfoByCurve(0);
    EXPECT_EQ(CopyCount(), 0);
}

TEST_F(CurvesTest, ACurveTooLongForTheStepEndsWithAnError) {
    spawner->packagesOfCurves[0].curvePoints = {{0, 0}, {1e5f, 0}, {2e5f, 0}, {3e5f, 0}};
    spawner->GenerateSpawn();
    EXPECT_TRUE(Logged("Crash of generator #2"));
}

TEST_F(CurvesTest, AFileRestoresCurvesAndCopies) {
    spawner->AddBasePoints(1);
    spawner->AddPoint(1);
    spawner->GenerateSpawn();
    // A copy by value, so the later DeletePoint cannot change what the loaded curves are compared
    // with.
    const auto saved = spawner->packagesOfCurves;
    const int copies = CopyCount();
    spawner->GenerateFileWithPoints();

    spawner->DeletePoint(1);
    spawner->LoadInfo();
    EXPECT_EQ(spawner->packagesOfCurves.at(1).curvePoints, saved[1].curvePoints);
    EXPECT_EQ(spawner->packagesOfCurves.at(0).setOfPoints, saved[0].setOfPoints);
    EXPECT_EQ(CopyCount(), copies);

    const auto loader = SceneObject::Create()->AddComponent<CurveObjectsLoader>();
    loader->fileName = "default";
    loader->objectExample = spawner->example;
    Step();
    EXPECT_EQ(loader->transform->ChildCount(), copies);

    spawner->DeleteFileWithPoints();
    spawner->LoadInfo();
    EXPECT_TRUE(spawner->packagesOfCurves.empty());
}

TEST_F(CurvesTest, ReadersAreLenientAboutMembersButNotAboutDamage) {
    using namespace CurveSerialization;
    // Stars part the sections: positions come from the first, where the absent x reads as 0 and
    // the unknown w is skipped, giving {0, 2}.
    Files::Save(ReturnFilePathByName("odd"), R"([{"y": 2, "w": 1}]*[]*[{"x": 9}])");
    EXPECT_EQ(LoadCountOfCurvesFromFile("odd"), 1);
    EXPECT_EQ(LoadFromFileAllPositionsOfObjects("odd"), Points({{0, 2}}));

    Files::Save(ReturnFilePathByName("default"), "[]*[{]");
    EXPECT_THROW(spawner->LoadInfo(), FormatError);
    // A failed load leaves the spawner's four starting points in place.
    EXPECT_EQ(spawner->GetCountOfPoints(0), 4);
}

}  // namespace
}  // namespace Zelk::Quorvane
