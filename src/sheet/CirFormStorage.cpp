// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirForm.h"

#include "elements/PROMChip.h"
#include "elements/RAMChip.h"

void TCircuitWindow::EditStorage(LGate* chip) {
    auto* prom = dynamic_cast<LPROMChip*>(chip);
    if (auto* ram = dynamic_cast<LRAMChip*>(chip)) {
        host_.ShowStorageEditor(*ram);
    } else if (prom != nullptr) {
        host_.ShowStorageEditor(*prom);
    } else {
        return;
    }
    // Confirmed or cancelled, the outputs are worked out afresh from the sources.
    Circuit->ResetConnectionValues();
    Circuit->PropagateFromSwitches();
    Circuit->PropagateFromClocks();
    if (DebugMode) {
        // The reset may have changed any wire's level, not only the lamps'.
        Circuit->DrawAll(SheetCanvas(), OffX(), OffY(), true);
    } else {
        Circuit->DrawOutputs(SheetCanvas(), OffX(), OffY());
    }
    // Only a PROM's contents are saved with the circuit.
    if (prom != nullptr) {
        Modified = true;
    }
}
