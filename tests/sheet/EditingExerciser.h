// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Random pointer, key and Edit work on a sheet, checking after every step that no reference
// dangles, nothing is left behind, the sheet shows what a repaint would show, and a saved file
// loads back the same. WW_EXERCISE_SEED picks one seed, WW_EXERCISE_SEEDS and
// WW_EXERCISE_STEPS change how much runs.
class EditingExerciser : public QObject {
    Q_OBJECT

  private slots:
    void randomEditingKeepsTheSheetSound();
};
