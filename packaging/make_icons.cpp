// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as DIR/hicolor/<size>x<size>/apps/wirewright.png for every size a
// desktop asks for, from the same drawing the program shows.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "platform/Icons.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons DIR\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : ww::icons::kProgramIconSizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        const QString file = dir + QStringLiteral("/wirewright.png");
        if (!QDir().mkpath(dir) || !ww::icons::ProgramImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
