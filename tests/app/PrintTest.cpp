// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "AppFixture.h"
#include "app/Print.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/RasterCanvas.h"

namespace {

// Hands out its printer, or nothing as a cancelled dialog does, without showing anything.
class ScriptedPrintPrompt : public ww::PrintPrompt {
  public:
    QPrinter Printer{QPrinter::HighResolution};
    bool Cancel = false;
    int Shown = 0;

    QPrinter* ChoosePrinter(QWidget*) override {
        ++Shown;
        return Cancel ? nullptr : &Printer;
    }
};

constexpr int kMargin = 36;
const QSize kLetterPoints(612, 792);

// Letter to a PDF file at 72 dpi, so that a printer pixel is a point, inside margins of half an
// inch: the printable area is 540 printer pixels wide. Letter is a whole number of points (A4
// is not), so the page's pixels fall on the rendering's pixels.
void PrintToPdf(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(72);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                      QPageLayout::Point));
}

// The tool's standard output; a tool that is missing or fails fails the test.
QString Run(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" (poppler-utils) is not installed")),
                     __FILE__, __LINE__);
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        QTest::qFail(qPrintable(tool + QStringLiteral(": ") +
                                QString::fromLocal8Bit(process.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The first pixel where the two differ by more than the tolerance in a colour channel, or an
// empty text. Even at one pixel per pixel pdftoppm bleeds a little of a one-pixel line into its
// neighbours (up to about 60 levels); a pixel out of place or a wrong colour is off by far more.
QString FirstMismatch(const QImage& page, const QImage& expected, int tolerance) {
    if (page.size() != expected.size()) {
        return QStringLiteral("page size %1 x %2").arg(page.width()).arg(page.height());
    }
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb a = page.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > tolerance ||
                std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                std::abs(qBlue(a) - qBlue(b)) > tolerance) {
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a).name(), QColor(b).name());
            }
        }
    }
    return {};
}

QImage BlankPage() {
    QImage page(kLetterPoints, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

}  // namespace

// A lit wire, a switch at the sheet's origin and a NOT gate at x = 2400, far beyond the
// printable width, on a sheet that shows values and is scrolled away from its origin.
void PrintTest::pdfPageShowsTheSheetFromItsOrigin() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    App app;
    ScriptedPrintPrompt prompt;
    PrintToPdf(prompt.Printer, pdf);
    app.Window->PrintDialog = &prompt;

    TCircuitWindow* sheet = app.New();
    LCircuit& c = *sheet->Circuit;
    LSwitchGate* on = c.NewSwitch();
    on->Place(0, 0, false);
    on->Flip();
    LOutputGate* lamp = c.NewOutputGate();
    lamp->Place(90, 30, false);
    c.NewWire(on->Output(0), lamp->Input(0));
    c.NewNotGate()->Place(2400, 10, false);
    c.PropagateFromSwitches();
    sheet->DebugMode = true;
    sheet->View()->horizontalScrollBar()->setValue(300);
    sheet->View()->verticalScrollBar()->setValue(200);

    app.Window->PrintMenu->trigger();
    QCOMPARE(prompt.Shown, 1);
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{0});
    QVERIFY(Run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));

    const QString png = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {"-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile", pdf, png});
    const QImage page = QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);

    // Unscrolled, without values (so the lit wire is black), from the corner of the margins.
    QImage expected = BlankPage();
    RasterCanvas canvas(reinterpret_cast<std::uint32_t*>(expected.bits()), expected.width(),
                        expected.height(), expected.bytesPerLine() / 4);
    c.DrawAll(canvas, -kMargin, -kMargin, false);
    QVERIFY(expected != BlankPage());
    QCOMPARE(FirstMismatch(page, expected, 96), QString());
}

void PrintTest::cancelPrintsNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    App app;
    ScriptedPrintPrompt prompt;
    PrintToPdf(prompt.Printer, pdf);
    prompt.Cancel = true;
    app.Window->PrintDialog = &prompt;
    app.New()->Circuit->NewSwitch()->Place(0, 0, false);

    app.Window->PrintMenu->trigger();
    QCOMPARE(prompt.Shown, 1);
    QCOMPARE(QFile::exists(pdf), false);
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{0});
}

// A job that never started must not pass for a printed page.
void PrintTest::printerThatCannotStartIsReported() {
    App app;
    ScriptedPrintPrompt prompt;
    PrintToPdf(prompt.Printer, QStringLiteral("/nonexistent-folder/sheet.pdf"));
    app.Window->PrintDialog = &prompt;
    app.New();

    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    app.Window->PrintMenu->trigger();
    QCOMPARE(app.Prompts.Errors.size(), std::size_t{1});
    QCOMPARE(app.Prompts.Errors[0].Title, QStringLiteral("Wirewright"));
    QCOMPARE(app.Prompts.Errors[0].Text,
             QStringLiteral("The printer could not start the print job."));
}

void PrintTest::platformDialogOffersNoPageRange() {
    ww::QtPrintPrompt prompt;
    for (const bool accept : {false, true}) {
        bool pageRange = true;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            shown = true;
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        QPrinter* printer = prompt.ChoosePrinter(nullptr);
        QVERIFY(shown);
        QCOMPARE(pageRange, false);
        QCOMPARE(printer != nullptr, accept);
        if (printer != nullptr) {
            // At one sheet pixel a printer pixel, the example counter (511 pixels wide) comes
            // out large enough to read: more than 10 cm, not the 11 mm of a 1200-dpi page.
            const double millimetres = 511.0 / printer->resolution() * 25.4;
            QVERIFY2(millimetres > 100.0, qPrintable(QString::number(printer->resolution())));
        }
    }
}
