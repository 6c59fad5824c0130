// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommandsTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include "AppFixture.h"
#include "TestCircuits.h"

namespace {

QByteArray Bytes(const std::vector<std::uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// A file that cannot be opened gives the same empty array as an empty file, so comparing the
// result with a saved circuit also shows that the file exists.
QByteArray Contents(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An inverter circuit saved under the name.
std::vector<std::uint8_t> WriteInverter(const QString& name) {
    LCircuit c;
    BuildInverter(c);
    c.SaveToFile(QFile::encodeName(name).toStdString());
    // These bytes come from a second save of the same circuit, so comparing them with the file or
    // a reloaded circuit relies on saving giving the same bytes each time.
    return c.SaveToBytes();
}

}  // namespace

void FileCommandsTest::openTypedNameThenSaveAndSaveAs() {
    QTemporaryDir dir;
    const QString adder = dir.filePath(QStringLiteral("adder.cir"));
    const std::vector<std::uint8_t> written = WriteInverter(adder);
    App app;

    // The name is typed without its extension, yet the sheet must end up with adder.cir, so the
    // command has to add .cir before it loads.
    app.Prompts.Choose(dir.filePath(QStringLiteral("adder")));
    app.Window->FileOpenItem->trigger();
    TCircuitWindow* sheet = app.Window->ActiveSheet();
    QVERIFY(sheet != nullptr);
    QCOMPARE(sheet->windowTitle(), QStringLiteral("adder.cir"));
    QCOMPARE(sheet->FileName, adder);
    QCOMPARE(Bytes(sheet->Circuit->SaveToBytes()), Bytes(written));
    QCOMPARE(app.Prompts.FileRequests.back().Title, QStringLiteral("Open Circuit"));
    QCOMPARE(app.Prompts.FileRequests.back().Filter, QStringLiteral("Circuit File (*.cir)"));
    QCOMPARE(app.Prompts.FileRequests.back().Mode, ww::FileDialog::Mode::Open);

    // Save writes to the file it came from, without a dialog.
    QFile::remove(adder);
    // With the file just removed, the contents check below passes only if Save writes it anew.
    // Setting Modified lets the test see Save clear it.
    sheet->Modified = true;
    app.Window->SaveBtn->click();
    // The one request is still that of the Open above; a dialog shown by Save would make it two.
    QCOMPARE(app.Prompts.FileRequests.size(), std::size_t{1});
    QCOMPARE(Contents(adder), Bytes(written));
    QCOMPARE(sheet->Modified, false);

    app.Prompts.Choose(dir.filePath(QStringLiteral("copy")));
    app.Window->FileSaveAsItem->trigger();
    QCOMPARE(app.Prompts.FileRequests.back().Title, QStringLiteral("Save Circuit As"));
    QCOMPARE(app.Prompts.FileRequests.back().Mode, ww::FileDialog::Mode::Save);
    QCOMPARE(sheet->windowTitle(), QStringLiteral("copy.cir"));
    // Save As moves the sheet to the new file, so caption and FileName both follow the typed name
    // with .cir added.
    QCOMPARE(sheet->FileName, dir.filePath(QStringLiteral("copy.cir")));
    QCOMPARE(Contents(dir.filePath(QStringLiteral("copy.cir"))), Bytes(written));

    // Open again: a second, independent sheet, and the dialog offers the last name chosen.
    app.Prompts.Choose(adder);
    app.Window->OpenBtn->click();
    // The Open dialog offers its own last name, as typed and without .cir. The name copy, chosen
    // for Save As in between, does not replace it.
    QCOMPARE(app.Prompts.FileRequests.back().Offered, dir.filePath(QStringLiteral("adder")));
    QCOMPARE(app.Captions(), (QStringList{"copy.cir", "adder.cir"}));
    QVERIFY(app.Window->ActiveSheet()->Circuit.get() != sheet->Circuit.get());
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{0});
}

void FileCommandsTest::saveOnNewSheetAsksAndCaptions() {
    QTemporaryDir dir;
    App app;
    TCircuitWindow* sheet = app.New();
    BuildInverter(*sheet->Circuit);
    sheet->Modified = true;

    app.Prompts.Choose(dir.filePath(QStringLiteral("fresh")));
    // The new sheet has no file name yet, so Save has to ask for one and shows the Save As dialog.
    app.Window->FileSaveItem->trigger();
    QCOMPARE(app.Prompts.FileRequests.size(), std::size_t{1});
    QCOMPARE(app.Prompts.FileRequests[0].Title, QStringLiteral("Save Circuit As"));
    QCOMPARE(sheet->windowTitle(), QStringLiteral("fresh.cir"));
    QCOMPARE(sheet->FileName, dir.filePath(QStringLiteral("fresh.cir")));
    QCOMPARE(sheet->Modified, false);
    QCOMPARE(Contents(sheet->FileName), Bytes(sheet->Circuit->SaveToBytes()));

    // The same dialog object serves Save As and offers the name chosen last.
    app.Prompts.Cancel();
    // A cancelled dialog still records its request, which is all this check needs. The offered
    // name is again the typed one, fresh rather than fresh.cir.
    app.Window->FileSaveAsItem->trigger();
    QCOMPARE(app.Prompts.FileRequests.back().Offered, dir.filePath(QStringLiteral("fresh")));
}

void FileCommandsTest::cancelledDialogsChangeNothing() {
    App app;
    app.Prompts.Cancel();
    app.Window->FileOpenItem->trigger();
    // A cancelled Open must leave no sheet behind, unlike a failed load, after which the new sheet
    // stays.
    QCOMPARE(app.Window->Sheets().size(), 0);

    TCircuitWindow* sheet = app.New();
    sheet->Modified = true;
    app.Prompts.Cancel();
    // On a sheet without a file name Save asks just as Save As does, so both commands have a
    // dialog to cancel here.
    app.Window->FileSaveItem->trigger();
    app.Prompts.Cancel();
    app.Window->FileSaveAsItem->trigger();
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Circuit1"));
    QCOMPARE(sheet->FileName, QString());
    QCOMPARE(sheet->Modified, true);
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{0});
}

void FileCommandsTest::openErrorIsReportedAndSheetStays_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("message");   // %1 is the file's name
    QTest::newRow("missing file") << QByteArray() << "Cannot open file %1.";
    // The length 8 has to be given because the data contains zero bytes: measured as a C string it
    // would end after five bytes, before the first zero.
    QTest::newRow("not a circuit file")
        << QByteArray("XXXX\x01\x00\x01\x00", 8) << "Invalid stream format.";
}

void FileCommandsTest::openErrorIsReportedAndSheetStays() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("broken.cir"));
    // In the row without bytes nothing is written, so Open meets a name that has no file behind
    // it.
    if (!bytes.isEmpty()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile closes at the end of this block, which flushes the bytes to disk before the
        // command below reads them.
        file.write(bytes);
    }
    App app;
    app.Prompts.Choose(dir.filePath(QStringLiteral("broken")));
    app.Window->FileOpenItem->trigger();

    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    QCOMPARE(app.Prompts.Errors[0].Title, QStringLiteral("Wirewright"));
    // Only the first row's message has a place for the name; QString::arg warns when there is
    // none, so it is called only where %1 occurs.
    QCOMPARE(app.Prompts.Errors[0].Text,
             message.contains(QLatin1String("%1")) ? message.arg(name) : message);
    // The new sheet stays, captioned as it was made, and a later Save knows where to write.
    QCOMPARE(app.Captions(), QStringList{QStringLiteral(" ")});
    TCircuitWindow* sheet = app.Window->ActiveSheet();
    QCOMPARE(sheet->FileName, name);
    QCOMPARE(static_cast<int>(sheet->Circuit->Gates().size()), 0);
    // FileName was set although the load failed, so Save needs no dialog. The totals below
    // therefore stay at one request and one error, both from the Open.
    app.Window->FileSaveItem->trigger();
    QCOMPARE(app.Prompts.FileRequests.size(), std::size_t{1});
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    // In the second row the file began with XXXX, so this start shows that Save replaced the
    // contents; in the first row it shows that Save created the file.
    QVERIFY(Contents(name).startsWith("TPF0"));
}

// Every damaged golden file: the box shows the loader's text with a full stop, and the sheet
// keeps a consistent circuit of whatever was read before the damage.
void FileCommandsTest::damagedFilesShowTheLoadersMessage() {
    const QDir folder(QStringLiteral(WW_TEST_DATA_DIR "/damaged"));
    const QStringList files = folder.entryList({QStringLiteral("*-error.cir")}, QDir::Files);
    // Without this check a wrong folder or an empty one would pass, since the loop would have
    // nothing to compare.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        // Each circuit has its expected message beside it under the same base name: x-error.cir
        // goes with x-error.txt.
        QFile text(folder.filePath(QString(file).replace(QLatin1String(".cir"), ".txt")));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString message = QString::fromUtf8(text.readAll()).trimmed();
        // A new App for each file starts with an empty error list, so exactly one error is
        // expected every time round.
        App app;
        app.Prompts.Choose(folder.filePath(file));
        app.Window->FileOpenItem->trigger();
        QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
        QCOMPARE(app.Prompts.Errors[0].Text, message + QLatin1Char('.'));
        QCOMPARE(QString::fromStdString(app.Window->ActiveSheet()->Circuit->CheckInvariants()),
                 QString());
    }
}

void FileCommandsTest::commandLineOpensOnceJoined() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("my file.cir"));
    const std::vector<std::uint8_t> written = WriteInverter(name);
    // The path arrives in two pieces, as an unquoted name with a space does: the directory with
    // my, then file.cir.
    App app(QStringList{dir.filePath(QStringLiteral("my")), QStringLiteral("file.cir")});

    // QTRY_COMPARE keeps the event loop running until the sheet appears or the time is up, so the
    // file may be opened after the window is constructed.
    QTRY_COMPARE(app.Window->Sheets().size(), 1);
    TCircuitWindow* sheet = app.Window->ActiveSheet();
    QCOMPARE(sheet->windowTitle(), QStringLiteral("my file.cir"));
    QCOMPARE(sheet->FileName, name);
    QCOMPARE(Bytes(sheet->Circuit->SaveToBytes()), Bytes(written));

    // Later activations open nothing more.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(app.Window.get(), &activate);
    app.Window->FormActivate();
    // The wait lets work queued by the two activations run; otherwise a second sheet opened late
    // would escape the count.
    QTest::qWait(20);
    QCOMPARE(app.Window->Sheets().size(), 1);
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{0});
}

void FileCommandsTest::commandLineJoin_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::newRow("one") << QStringList{"adder.cir"} << "adder.cir";
    QTest::newRow("split at a space") << QStringList{"my", "file.cir"} << "my file.cir";
    // The pieces are joined by single spaces in their given order, and only the first carries the
    // directory.
    QTest::newRow("three pieces") << QStringList{"/home/u/a", "b", "c.cir"} << "/home/u/a b c.cir";
}

void FileCommandsTest::commandLineJoin() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QCOMPARE(ww::JoinCommandLine(arguments), name);
}
