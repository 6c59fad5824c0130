#include "DialogsTest.h"
#include "FileCommandsTest.h"
#include "MainWindowTest.h"
#include "QtTestMain.h"

int main(int argc, char** argv) {
    return RunQtTests<MainWindowTest, FileCommandsTest, DialogsTest>(argc, argv);
}
