#include "QtTestMain.h"
#include "SheetTest.h"

int main(int argc, char** argv) {
    return RunQtTests<SheetTest>(argc, argv);
}
