/*
 * Checks how promo icons are shared out among the places of a map, for the path map's manager, the
 * older masked one and the circle map's. Each is driven through a small subclass that makes its
 * own icons, named icon0, icon1 and so on, so that a test can tell by name which icon stands
 * where. The tests follow icons out to an element's places and back when the element goes, check
 * which positions in an element may hold a promo, and count the flips that a change of focus sets
 * off.
 */
#include <gtest/gtest.h>

#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/circle.h"
#include "app/maps/universal/cross_promo.h"
#include "engine/scene/resources.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using Testing::MapsTest;

/// A path map's manager whose holders are plain objects, given icons of its own.
class TestSpawn final : public NewUniversalSpawnCrossPromo {
public:
    Ref<Transform> CreateHolder() override { return SceneObject::Create("Holder")->transform; }
    // Fills both lists with the same icons in the order of their numbers, so the manager starts
    // with all of them free. Clearing drops the references to earlier icons but does not destroy
    // their objects.
    void Give(int count) {
        promoIconCopies.clear();
        for (int i = 0; i < count; ++i)
            promoIconCopies.push_back(SceneObject::Create("icon" + std::to_string(i))->AddComponent<PromoIconCopy>());
        iconsBufer = promoIconCopies;
    }
};

using UniversalCrossPromoTest = MapsTest;

// The places share the element as parent, because DeleteIsland is later given that parent and not
// the places.
std::vector<Ref<Transform>> Places(const Ref<SceneObject>& element, int count) {
    std::vector<Ref<Transform>> places;
    for (int i = 0; i < count; ++i) places.push_back(SceneObject::Create("Place", element->transform)->transform);
    return places;
}

// An icon at any depth, even an inactive one, wins over a plug. Without an icon the first child's
// name is given, and an empty place gives an empty string.
std::string Shown(const Ref<Transform>& place) {
    const Ref<PromoIconCopy> icon = place->sceneObject->GetComponentInChildren<PromoIconCopy>(true);
    if (icon) return icon->sceneObject->name;
    return place->ChildCount() > 0 ? place->GetChild(0)->sceneObject->name : "";
}

TEST_F(UniversalCrossPromoTest, IconsMoveWithTheElementsAndPlaceHoldersFillTheRest) {
    auto settings = std::make_shared<MapSettings>();
    settings->SharedVisualSettings.ObjectIfDontLoadCrossPromo = {SceneObject::Create("PlugA"),
                                                                 SceneObject::Create("PlugB")};
    const Ref<TestSpawn> spawn = SceneObject::Create("Promo")->AddComponent<TestSpawn>();
    spawn->Initialize(settings, nullptr);
    spawn->Give(2);
    EXPECT_TRUE(SceneObject::Find("BuferCrossPromo"));

    const Ref<SceneObject> first = SceneObject::Create("Element0");
    const auto places = Places(first, 3);
    // Two icons for three places: they fill the first two in order and the third gets a plug,
    // which leaves no icon free and one plug counted.
    spawn->NewIsland(places, 0);
    EXPECT_EQ(Shown(places[0]), "icon0");
    EXPECT_EQ(Shown(places[1]), "icon1");
    EXPECT_EQ(Shown(places[2]), "CROSS_PLACE_PLUG") << "more places than icons";
    EXPECT_EQ(spawn->AmountAvailableCrossPromo(), 0);
    EXPECT_EQ(spawn->NumberPlug(), 1);

    spawn->DeleteIsland(first->transform);
    EXPECT_EQ(spawn->AmountAvailableCrossPromo(), 2) << "the icons went back to the parking spot";
    // The objects are new but the index is 0 again, so the manager must remember icons by the
    // index it is given and not by the element's object.
    const auto again = Places(SceneObject::Create("Element0 again"), 2);
    spawn->NewIsland(again, 0);
    EXPECT_EQ(Shown(again[0]), "icon0") << "an element seen before shows the same icons";
    EXPECT_EQ(Shown(again[1]), "icon1");
}

TEST_F(UniversalCrossPromoTest, PromosStandAtTheSecondAndTheNextToLastGame) {
    GameFlowLearningElementInfo element;
    // Tries the positions from 0 up to and including the number of games, one past the last index,
    // and returns those allowed. With five games 1 and 4 pass, that is 1 and games - 1. With two
    // games both rules meet at 1, and with one game games - 1 is 0, which is refused.
    const auto allowed = [&](int games) {
        element.Minigames.resize(static_cast<std::size_t>(games));
        std::vector<int> positions;
        for (int i = 0; i < games + 1; ++i) {
            if (UniversalMapCrossPromoManager::IsPossibleToPlacePromo(element, i)) positions.push_back(i);
        }
        return positions;
    };
    EXPECT_EQ(allowed(5), (std::vector<int>{1, 4}));
    EXPECT_EQ(allowed(3), (std::vector<int>{1, 2}));
    EXPECT_EQ(allowed(2), (std::vector<int>{1}));
    EXPECT_TRUE(allowed(1).empty());

    const Ref<TestSpawn> spawn = SceneObject::Create("Promo")->AddComponent<TestSpawn>();
    EXPECT_FALSE(spawn->GetFreeCrossPromo()) << "no icons";
    spawn->Give(2);
    const std::string a = spawn->GetFreeCrossPromo()->sceneObject->name;
    const std::string b = spawn->GetFreeCrossPromo()->sceneObject->name;
    // Asking does not use an icon up: with two icons the third call is back at the first.
    EXPECT_EQ(spawn->GetFreeCrossPromo()->sceneObject->name, a) << "handed out in turn, again and again";
    EXPECT_NE(a, b);
    spawn->CleanUp();
    EXPECT_TRUE(spawn->Icons().empty());
}

/// The older manager, driven as a subclass would drive it.
class TestMaskSpawn final : public UniversalSpawnCrossPromo {
public:
    // The using lines below make two inherited methods callable from the test; this one fills
    // nothing but the icon list.
    void Give(int count) {
        promoIconCopies.clear();
        for (int i = 0; i < count; ++i)
            promoIconCopies.push_back(SceneObject::Create("icon" + std::to_string(i))->AddComponent<PromoIconCopy>());
    }
    using UniversalSpawnCrossPromo::NewIslandCrossPromo;
    using UniversalSpawnCrossPromo::RelocateDeleteCrossPromo;
};

TEST_F(UniversalCrossPromoTest, MaskedPlacesShowTheIconsInTurnAndGiveThemBack) {
    const Ref<TestMaskSpawn> spawn = SceneObject::Create("Promo")->AddComponent<TestMaskSpawn>();
    spawn->Initialize(std::make_shared<MapSettings>(), nullptr);
    spawn->Give(3);
    const Ref<SceneObject> element = SceneObject::Create("Element");
    std::vector<Ref<Transform>> places;
    for (int i = 0; i < 2; ++i) {
        const Ref<SceneObject> place = SceneObject::Create("Place", element->transform);
        const Ref<UniversalCrossPromoMaskBehaviour> mask = place->AddComponent<UniversalCrossPromoMaskBehaviour>();
        // The mask object has to be in place before the icons are handed out, since the place's
        // texture and camera are looked at right after.
        mask->maskSceneObject = SceneObject::Create("Mask", place->transform);
        places.push_back(place->transform);
    }
    spawn->NewIslandCrossPromo(places, 4);
    // Two of the three icons are out, so one is left.
    EXPECT_EQ(spawn->AmountAvailableCrossPromo(), 1);
    const Ref<PromoIconCopy> first = places[0]->sceneObject->GetComponentInChildren<PromoIconCopy>(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform->LocalScale(), Vector3(0.3f, 0.3f, 1));
    const auto mask = places[0]->sceneObject->GetComponent<UniversalCrossPromoMaskBehaviour>();
    ASSERT_TRUE(mask->Texture());
    EXPECT_EQ(mask->Texture()->Width(), 256);
    EXPECT_FLOAT_EQ(mask->MaskedCamera()->orthographicSize, 150);

    spawn->RelocateDeleteCrossPromo(element->transform);
    EXPECT_EQ(spawn->AmountAvailableCrossPromo(), 3);
    spawn->NewIslandCrossPromo(places, 4);
    EXPECT_EQ(places[0]->sceneObject->GetComponentInChildren<PromoIconCopy>(true), first) << "the same icon comes back";
    // The two icons are still out when island 4 asks again with a third place. The manager
    // remembers two for this island, so it logs that it had 2 and needs 3.
    spawn->NewIslandCrossPromo({places[0], places[1], SceneObject::Create("Third")->transform}, 4);
    EXPECT_TRUE(Logged("Мало встречки на острове 4. Было 2, нужно 3"));
}

/// The circle map's manager with icons of its own, counting the icons that its places flip to.
class IconsCircle final : public CircleMapCrossPromoManager {
public:
    int flips = 0;
    using CircleMapCrossPromoManager::Initialize;
    // Stands in for the base's set-up and supplies three icons. The using line above keeps the
    // two-argument overload callable, which this override would otherwise hide.
    void Initialize(std::shared_ptr<MapSettings> mapSettings) override {
        settings = std::move(mapSettings);
        for (int i = 0; i < 3; ++i)
            promoIconCopies.push_back(SceneObject::Create("icon" + std::to_string(i))->AddComponent<PromoIconCopy>());
    }
    // Counts the call and leaves the icon's scale alone.
    void SetScaleIcon(const Ref<Transform>&) override { ++flips; }
};

TEST_F(UniversalCrossPromoTest, TheCircleMapsPlacesFlipOnceForFocusChangesInQuickSuccession) {
    Instantiate(Resources::LoadTemplate("Common/Camera"));
    const Ref<MapContentVisualizer> window = SceneObject::Create("Window")->AddComponent<MapContentVisualizer>();
    const Ref<IconsCircle> manager = SceneObject::Create("Promo")->AddComponent<IconsCircle>();
    for (int i = 0; i < 2; ++i) {
        // The places are added before Initialize, so that the manager finds them when it starts.
        manager->crossPromoPlaces.push_back(
            SceneObject::Create("Place" + std::to_string(i))->AddComponent<UniversalCrossPromoMaskBehaviour>());
    }
    manager->Initialize(std::make_shared<MapSettings>(), window.Get());
    for (const auto& place : manager->crossPromoPlaces) EXPECT_TRUE(place->sceneObject->ActiveSelf());

    const auto focus = [&window] {
        // Raises the window's event by hand, so the window needs no content of its own.
        window->FocusedElementChanged(*window, ContentVisualizerElementChangedEventArgs{});
    };
    focus();
    StepSeconds(0.1f);
    // The second change falls 0.1 s into the first flip. Had it started a round of its own, the
    // count would be four and not two.
    focus();
    EXPECT_TRUE(manager->ChangingInProgress());
    StepSeconds(1.5f);
    EXPECT_FALSE(manager->ChangingInProgress());
    EXPECT_EQ(manager->flips, 2) << "each place once";
    EXPECT_EQ(Shown(manager->crossPromoPlaces[0]->transform), "icon0");
    EXPECT_EQ(Shown(manager->crossPromoPlaces[1]->transform), "icon1");
    EXPECT_FLOAT_EQ(manager->crossPromoPlaces[0]->transform->LocalScale().x, 1) << "flipped back";

    focus();
    StepSeconds(1.5f);
    // Two places more make four flips. The icons go on from where the last round stopped: after 0
    // and 1 come 2 and then 0.
    EXPECT_EQ(manager->flips, 4);
    EXPECT_EQ(Shown(manager->crossPromoPlaces[0]->transform), "icon2");
    EXPECT_EQ(Shown(manager->crossPromoPlaces[1]->transform), "icon0") << "the icons come round again";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
