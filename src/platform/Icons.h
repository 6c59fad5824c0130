// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

struct Picture;

// Pictures drawn by our own code in the 16 colours of the classic palette, so they look the
// same everywhere.
namespace ww::icons {

inline constexpr int kToolbarPictureCount = 7;

// A tilted integrated-circuit package with yellow pins on black, size × size pixels. At 32 it
// keeps to the 16 colours pixel for pixel; other sizes scale the same drawing, smoothed.
QImage ProgramImage(int size = 32);
// The sizes a desktop asks for, from a 16-pixel menu entry to a 256-pixel launcher tile.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};
// Every size of kProgramIconSizes, so a screen of any scale gets a sharp picture.
QIcon ProgramIcon();
// 32 × 32: a sheet of paper with a gate on it, for the circuit sheets.
QImage SheetImage();
QIcon SheetIcon();
// 16 × 16, index 0 to 6: blank page, folder, disk, run, step, stop, debug.
QImage ToolbarImage(int index);

// An element picture as stored: a light figure on black.
QImage PictureImage(const Picture& picture);

// A pixel picture as an icon that a screen of any scale enlarges pixel for pixel, never smoothed,
// so it stays as sharp as the picture itself. Disabled and active looks come from the style.
QIcon PixelIcon(const QImage& image);

}  // namespace ww::icons
