#pragma once

#include "engine/base/event.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// The app's observer list.
template <class... Args>
using AppEvent = Event<Args...>;

}  // namespace Zelk::Quorvane
