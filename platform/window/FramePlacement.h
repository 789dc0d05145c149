#pragma once

#include "platform/window/Geometry.h"

namespace Platform {

// Where a frame shown scaled in an area lands: as large as fits with its proportions kept,
// centred, the rest left as bars. The whole area when the frame is empty.
IntRect LetterboxFrame(IntSize area, IntSize frame);

// The frame pixel under a point of the area, for a frame placed there; points on the bars
// lie outside the frame.
IntPoint AreaToFramePixel(IntPoint point, const IntRect& placed, IntSize frame);

} // namespace Platform
