#pragma once

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Makes the behaviours that the syllable games share known to content.
void RegisterTypes();

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
