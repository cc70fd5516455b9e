/*
 * Keeps the index error and the rectangle's text out of the header, which then needs no error or
 * formatting header.
 */
#include "toolkit/engine/math/integer_geometry.h"

#include "engine/base/error.h"
#include "engine/base/text/format.h"

namespace Zelk::ToolKit {

void IntegerDetail::ThrowInvalidIndex(int index) { throw RangeError(Text::Format("Invalid index: {0}", index)); }

std::string IntRect::ToString() const {
    return Text::Format("IntRect({0}, {1}, {2}, {3})", X(), Y(), Width(), Height());
}

}  // namespace Zelk::ToolKit
