// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTest>

// One executable runs every test object of its layer; the exit status is the number of objects
// with a failure.
template <class Test>
int RunQtTest(int argc, char** argv) {
    Test test;
    return QTest::qExec(&test, argc, argv) != 0 ? 1 : 0;
}

template <class... Tests>
int RunQtTests(int argc, char** argv) {
    QApplication app(argc, argv);
    return (RunQtTest<Tests>(argc, argv) + ...);
}
