/*
 * Draws the log page from the bottom edge upwards, with the newest line lowest.
 */
#include "engine/core/ConsoleOverlay.h"

#include "engine/core/Console.h"

namespace KavellEngine {

void CConsoleOverlayPrintBuffer::Draw(IOverlayCanvas& canvas, const WeakHandle&, const OverlayRect& rect)
{
    canvas.Clear();
    canvas.FillRect(rect.left, rect.top, rect.right, rect.bottom, 0x80000000u);
    const auto& lines = m_Console.GetPrintBuffer();
    const int count = static_cast<int>(std::min<size_t>(lines.size(), kMaxLines));
    for (int i = 0; i < count; ++i) {
        // With rect.bottom at 480, the newest line (i = 0) is drawn at y 459 and the one before it
        // at 448.
        canvas.DrawText(rect.left, rect.bottom - 21 - 11 * i, 10, 0xFFFFFFFFu, lines[lines.size() - 1 - i]);
    }
}

} // namespace KavellEngine
