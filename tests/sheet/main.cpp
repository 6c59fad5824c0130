#include "QtTestMain.h"
#include "RunControlTest.h"
#include "SheetTest.h"

int main(int argc, char** argv) {
    return RunQtTests<SheetTest, RunControlTest>(argc, argv);
}
