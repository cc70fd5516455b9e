#pragma once

// The promotion of sister apps on a universal map: each map's manager derives from this base, takes the places that
// the map's content constructor makes and puts the icons of the app's cross-promotion manager on them. A map without
// a manager shows no icons and builds its elements as though none were free.

#include <memory>

#include "app/maps/universal/content.h"
#include "app/maps/universal/map_settings.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::UniversalMap {

class UniversalMapCrossPromoManager : public Behaviour {
public:
    static constexpr int MaxCrossPromosCountByElement = 2;

    /// The call that the bootstrap makes, before any element exists.
    virtual void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* contentVisualizer) = 0;
    virtual void Execute() {}
    /// At the map's tear-down.
    virtual void CleanUp() = 0;
    /// The icons that are not on the map now.
    virtual int AmountAvailableCrossPromo() const = 0;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
