// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Checks how icon pictures are enlarged, greyed and sized; the slot ending in _data supplies rows
// to its namesake.
class IconsTest : public QObject {
    Q_OBJECT

  private slots:
    void pixelIconEnlargesPixelForPixel_data();
    void pixelIconEnlargesPixelForPixel();
    void pixelIconBetweenWholeScalesMixesNoColours();
    void disabledPixelIconTakesTheStylesLook();
    void programIconAtEverySize();
};
