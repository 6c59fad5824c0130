// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Checks that mouse input and drawing keep to the same sheet pixels when zoomed.
class ZoomTest : public QObject {
    Q_OBJECT

  private slots:
    void wireLandsOnTheSamePins_data();
    void wireLandsOnTheSamePins();
    // Repeats three bands at zoom 1 and 2, expecting the same selection.
    void bandSelectsTheSameItems_data();
    void bandSelectsTheSameItems();
    void placingAndMovingFollowThePointer();
    void zoomDuringAMoveLeavesNoTrail();
    void viewShowsTheImageDoubled();
    void ctrlWheelZoomsAboutThePointer();
};
