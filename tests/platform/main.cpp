// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconsTest.h"
#include "QtTestMain.h"

// Runs the IconsTest slots and hands their result back as exit code.
int main(int argc, char** argv) {
    return RunQtTests<IconsTest>(argc, argv);
}
