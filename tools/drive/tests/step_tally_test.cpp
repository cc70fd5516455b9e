#include "tools/drive/step_tally.h"

#include <gmock/gmock.h>

namespace Zelk::Drive {
namespace {

using testing::ElementsAre;

/// Steps one after another, each `length` ms long with `drawing` ms of it drawing, 1 ms apart.
class Steps {
public:
    StepTally tally{"Service"};

    StepTimes& Add(std::string scene, int id, double length, double drawing = 0, bool drawn = true) {
        last_ = {.scene = std::move(scene),
                 .sceneId = id,
                 .begin = time_,
                 .end = time_ + length,
                 .drawing = drawing,
                 .drawn = drawn};
        time_ += length + 1;
        return last_;
    }
    void Commit() { tally.Add(last_); }
    void Step(std::string scene, int id, double length, double drawing = 0, bool drawn = true) {
        Add(std::move(scene), id, length, drawing, drawn);
        Commit();
    }
    const StepTally::Figures& Of(const std::string& scene) const { return tally.Scenes().at(scene); }

private:
    double time_ = 0;
    StepTimes last_;
};

TEST(StepTallyTest, EachStepCountsForTheLoadThatItIsPartOfOrElseForItsScene) {
    Steps steps;
    // The first scene's load: its undrawn first step and its first drawn one.
    steps.Step("Logo", 1, 40, 0, false);
    steps.Step("Logo", 1, 20, 15);
    steps.Step("Logo", 1, 10, 8);
    // The fade ends inside this step, which is still the logo's own.
    StepTimes& faded = steps.Add("Logo", 1, 12, 4);
    faded.covered = faded.end - 3;
    steps.Commit();
    steps.Step("Service", 2, 30, 1);
    steps.Step("Service", 2, 6, 1);
    steps.Step("Hub", 3, 50, 20);
    steps.Step("Hub", 3, 9, 7);
    // A load that no fade covers is its applying step.
    steps.Step("Game", 4, 25, 5);
    steps.Step("Game", 4, 11, 5, false);
    EXPECT_THAT(steps.Of("Logo").frames, ElementsAre(10, 12));
    EXPECT_THAT(steps.Of("Logo").logic, ElementsAre(2, 8));
    EXPECT_THAT(steps.Of("Service").frames, testing::IsEmpty());
    EXPECT_THAT(steps.Of("Hub").logic, ElementsAre(2));
    EXPECT_THAT(steps.Of("Game").logic, ElementsAre(6));
}

TEST(StepTallyTest, ALoadRunsFromItsRequestOrFadeToTheFirstDrawnStepOfTheNewScene) {
    struct Case {
        const char* what;
        std::function<void(Steps&)> run;
        const char* scene;
        double load;
        int steps;
    };
    const Case cases[] = {
        {"the first scene, shown only in the second step, after the gap in which the context is taken over",
         [](Steps& steps) {
             steps.Step("Logo", 1, 40, 0, false);
             steps.Step("Logo", 1, 20);
         },
         "Logo", 40 + 1 + 20, 2},
        {"a load that no fade covers, from the step that applies it; short steps count a display interval each",
         [](Steps& steps) {
             steps.Step("Game", 1, 5);
             steps.Step("Game", 2, 5);
             steps.Step("Game", 2, 5);
         },
         "Game", 1000.0 / 60, 1},
        {"a change behind a fade, from the fade's end through the scene that carries it on to its target",
         [](Steps& steps) {
             steps.Step("Hub", 1, 20);
             // The fade ends 6 ms before the end of this step.
             StepTimes& last = steps.Add("Hub", 1, 20);
             last.covered = last.end - 6;
             steps.Commit();
             steps.Step("Service", 2, 30);
             steps.Step("Service", 2, 5);
             steps.Step("Map", 3, 40);
             steps.Step("Map", 3, 40);
         },
         "Map", 6 + 1 + 30 + 1 + 1000.0 / 60 + 1 + 40, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Steps steps;
        test.run(steps);
        EXPECT_DOUBLE_EQ(steps.Of(test.scene).load, test.load);
        EXPECT_EQ(steps.Of(test.scene).loadSteps, test.steps);
    }
}

TEST(StepTallyTest, TheSlowestLoadOfASceneCountsAndAFadeThatNoLoadFollowsIsDropped) {
    Steps steps;
    steps.Step("Hub", 1, 20);
    StepTimes& fadeOnly = steps.Add("Hub", 1, 20);
    fadeOnly.covered = fadeOnly.begin;
    steps.Commit();
    steps.Step("Hub", 1, 20);
    steps.Step("Hub", 1, 20);
    // This load, without a fade, starts with the step that applies it and not with the fade long before.
    steps.Step("Game", 2, 50);
    steps.Step("Hub", 3, 30);
    steps.Step("Game", 4, 20);
    EXPECT_DOUBLE_EQ(steps.Of("Game").load, 50);
    EXPECT_DOUBLE_EQ(steps.Of("Hub").load, 30);
    // The transit scene's own load is its time to show.
    Steps service;
    StepTimes& covered = service.Add("Hub", 1, 20);
    covered.covered = covered.end;
    service.Commit();
    service.Step("Service", 2, 25);
    service.Step("Service", 2, 25);
    EXPECT_DOUBLE_EQ(service.Of("Service").load, 1 + 25);
}

TEST(StepTallyTest, APercentileIsAtOrAboveThatShareOfTheValues) {
    std::vector<double> hundred(100);
    for (int index = 0; index < 100; ++index) hundred[static_cast<std::size_t>(index)] = 100 - index;
    EXPECT_EQ(Percentile(hundred, 0.99), 100);
    EXPECT_EQ(Percentile(hundred, 0.5), 51);
    EXPECT_EQ(Percentile({}, 0.99), 0);
}

}  // namespace
}  // namespace Zelk::Drive
