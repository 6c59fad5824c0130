// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardAppTest.h"
#include "DialogsTest.h"
#include "EditingAppTest.h"
#include "FileCommandsTest.h"
#include "HelpTest.h"
#include "MainWindowTest.h"
#include "PaletteTest.h"
#include "PrintTest.h"
#include "QtTestMain.h"
#include "SavePromptsTest.h"
#include "StorageDialogTest.h"
#include "ViewExportTest.h"

// Passes the listed test classes and the command line to RunQtTests and returns its result as the
// exit status; a new class needs its header above and a place in this list.
int main(int argc, char** argv) {
    return RunQtTests<MainWindowTest, FileCommandsTest, DialogsTest, PaletteTest, StorageDialogTest,
                      HelpTest, PrintTest, EditingAppTest, SavePromptsTest, ViewExportTest,
                      ClipboardAppTest>(argc, argv);
}
