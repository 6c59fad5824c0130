#pragma once

#include <QIcon>
#include <QImage>

struct Picture;

// Pictures drawn by our own code in the 16 colours of the classic palette, so they look the
// same everywhere.
namespace ww::icons {

inline constexpr int kToolbarPictureCount = 7;

// 32 × 32: a tilted integrated-circuit package with yellow pins on black.
QImage ProgramImage();
QIcon ProgramIcon();
// 32 × 32: a sheet of paper with a gate on it, for the circuit sheets.
QImage SheetImage();
QIcon SheetIcon();
// 16 × 16, index 0 to 6: blank page, folder, disk, run, step, stop, debug.
QImage ToolbarImage(int index);

// An element picture as stored: a light figure on black.
QImage PictureImage(const Picture& picture);

}  // namespace ww::icons
