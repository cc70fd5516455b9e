#pragma once

namespace Zelk::Quorvane::Games::GalleryOfLetters {

/// Registers the types of the letters gallery.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
