// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavePromptsTest.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include "AppFixture.h"
#include "ModalScript.h"
#include "TestCircuits.h"

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike to
// the caller.
QByteArray Contents(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types a name into the file dialog's name field and presses Return, as a user does.
ModalScript::Step TypeName(const QString& folder, const QString& name) {
    // The folder and the name are captured by value, because the step runs after this function has
    // returned and its arguments are gone.
    return [folder, name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The typed name has no path, so the dialog has to stand in the test's folder for the name
        // to mean the file there.
        dialog->setDirectory(folder);
        // This is the object name that Qt's own file dialog gives its name field; a native dialog
        // of the platform has no such child.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        // Keys are added to what the field holds, so a name already suggested there has to go
        // first.
        edit->clear();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// The key goes to the dialog itself, not to the child that has the focus.
ModalScript::Step Press(Qt::Key key) {
    return [key](QWidget* modal) { QTest::keyClick(modal, key); };
}

// Presses a button of a message box. A text pointer, if given, receives the question and has to
// stay valid until the step has run, not just until this call returns.
ModalScript::Step Click(QMessageBox::StandardButton button, QString* text = nullptr) {
    return [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        // The text is taken before the click, which ends the box. Zero-width spaces (U+200B) are
        // dropped, since they cannot be seen but would make a comparison with the plain wording
        // fail.
        if (text != nullptr) {
            *text = box->text().remove(QChar(0x200B));
        }
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

// Waits until the script has run out, or fails.
void Finish(const ModalScript& script) {
    // QTRY_COMPARE keeps handling events while it waits, five seconds by default, so dialogs still
    // open can go on being answered.
    QTRY_COMPARE(script.Left(), std::size_t{0});
}

}  // namespace

// A typed name gets .cir unless it ends in it already. The ending .v2 does not count as one, so
// "keep.v2" has to become "keep.v2.cir", and the question has to name that file.
void SavePromptsTest::saveAsAsksAboutTheFileReallyWritten_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("replace");

    QTest::newRow("keep, No") << "keep"
                              << "keep.cir" << false;
    QTest::newRow("keep, Yes") << "keep"
                               << "keep.cir" << true;
    QTest::newRow("keep.cir, No") << "keep.cir"
                                  << "keep.cir" << false;
    QTest::newRow("keep.v2, No") << "keep.v2"
                                 << "keep.v2.cir" << false;
    QTest::newRow("keep.v2, Yes") << "keep.v2"
                                  << "keep.v2.cir" << true;
}

// Saves a new sheet over a file that exists already, answers the question through the real
// dialogs, and then looks at both the file and the sheet.
void SavePromptsTest::saveAsAsksAboutTheFileReallyWritten() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, replace);

    QTemporaryDir dir;
    const QString target = dir.filePath(written);
    {
        // The file on disk holds an inverter while the sheet gets no gates, so a file that was
        // replaced can be told from one that was kept.
        LCircuit kept;
        BuildInverter(kept);
        kept.SaveToFile(QFile::encodeName(target).toStdString());
    }
    const QByteArray before = Contents(target);
    ww::QtPrompts prompts;
    // The prompts are declared before App so that they are destroyed after it; App holds a pointer
    // to them.
    App app({}, &prompts);
    TCircuitWindow* sheet = app.New();

    QString question;
    std::deque<ModalScript::Step> steps = {
        TypeName(dir.path(), typed),
        Click(replace ? QMessageBox::Yes : QMessageBox::No, &question)};
    // After No the file dialog is back and needs an answer too, so this case takes three steps
    // where Yes takes two.
    if (!replace) {
        steps.push_back(Press(Qt::Key_Escape));  // the dialog again: cancelled
    }
    // The script has to be ready before the trigger below, because a modal dialog can hold up the
    // code here until it is answered.
    ModalScript script(std::move(steps));
    app.Window->FileSaveAsItem->trigger();
    Finish(script);

    QCOMPARE(question, written + QStringLiteral(" already exists.\nDo you want to replace it?"));
    if (replace) {
        // Replacing means that the file now has exactly the bytes the sheet's circuit saves to,
        // with nothing left of the inverter.
        QCOMPARE(Contents(target),
                 QByteArray(reinterpret_cast<const char*>(sheet->Circuit->SaveToBytes().data()),
                            static_cast<qsizetype>(sheet->Circuit->SaveToBytes().size())));
        QCOMPARE(sheet->FileName, target);
    } else {
        // Refusing must leave the file byte for byte as it was, and the sheet must not take over
        // the name it was not saved under.
        QCOMPARE(Contents(target), before);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Circuit1"));
    }
}

// Three ways of not answering, each tried from Close and from Exit. The closeBox column is looked
// at only where yesThenCancel is false.
void SavePromptsTest::unansweredCloseKeepsTheSheet_data() {
    QTest::addColumn<bool>("exit");
    QTest::addColumn<bool>("yesThenCancel");
    QTest::addColumn<bool>("closeBox");

    QTest::newRow("Close, Esc") << false << false << false;
    QTest::newRow("Close, the box's close button") << false << false << true;
    QTest::newRow("Close, Yes, save dialog cancelled") << false << true << false;
    QTest::newRow("Exit, Esc") << true << false << false;
    QTest::newRow("Exit, the box's close button") << true << false << true;
    QTest::newRow("Exit, Yes, save dialog cancelled") << true << true << false;
}

// Whichever way the question is left open, the sheet, its gates, its modified mark and the window
// must survive. A plain No afterwards shows that the sheet can still be closed.
void SavePromptsTest::unansweredCloseKeepsTheSheet() {
    QFETCH(bool, exit);
    QFETCH(bool, yesThenCancel);
    QFETCH(bool, closeBox);

    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = app.New();
    BuildInverter(*sheet->Circuit);
    // Set by hand, so that closing has something to ask about.
    sheet->Modified = true;

    QString question;
    std::deque<ModalScript::Step> steps;
    if (yesThenCancel) {
        // Yes leads on to the file dialog, as the new sheet has no file yet; Escape there has to
        // call off the close as well, not only the save.
        steps = {Click(QMessageBox::Yes, &question), Press(Qt::Key_Escape)};
    } else if (closeBox) {
        // The question is copied before close() ends the box. The capture by reference holds
        // because the string is declared before the script and outlives it.
        steps = {[&question](QWidget* modal) {
            question = qobject_cast<QMessageBox*>(modal)->text().remove(QChar(0x200B));
            modal->close();
        }};
    } else {
        steps = {[&question](QWidget* modal) {
            question = qobject_cast<QMessageBox*>(modal)->text().remove(QChar(0x200B));
            QTest::keyClick(modal, Qt::Key_Escape);
        }};
    }
    ModalScript script(std::move(steps));
    (exit ? app.Window->FileExitItem : app.Window->FileCloseItem)->trigger();
    Finish(script);
    // Sheets waiting for deletion are dealt with before the count, so that a closed sheet cannot
    // pass for a kept one.
    FlushDeletes();

    QCOMPARE(question, QStringLiteral("Do you want to save changes to Circuit1?"));
    QCOMPARE(app.Window->Sheets().size(), 1);
    QCOMPARE(app.Window->ActiveSheet(), sheet);
    QCOMPARE(sheet->Modified, true);
    // Four is the number of gates BuildInverter puts on the sheet.
    QCOMPARE(static_cast<int>(sheet->Circuit->Gates().size()), 4);
    QVERIFY(app.Window->isVisible());
    QVERIFY(app.Window->FileSaveItem->isEnabled());

    // No, chosen in the box, still closes it.
    ModalScript no({Click(QMessageBox::No)});
    app.Window->FileCloseItem->trigger();
    Finish(no);
    FlushDeletes();
    QCOMPARE(app.Window->Sheets().size(), 0);
}

// The caption has 167 characters, 120 of them an unbroken run of x. Wrapping at words alone finds
// no place to break that run, so the box would cut it off or grow too wide.
void SavePromptsTest::longCaptionIsShownWhole() {
    ww::QtPrompts prompts;
    App app({}, &prompts);
    TCircuitWindow* sheet = app.New();
    const QString caption = QStringLiteral("a-lab-report-circuit-with-a-very-long-name-") +
                            QString(120, QLatin1Char('x')) + QStringLiteral(".cir");
    sheet->SetCaptionFromFileName(caption);
    sheet->Modified = true;

    // Starts out false, so a script that never gets to measure the label fails the test.
    bool whole = false;
    QString shown;
    ModalScript script({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        // Qt's message box gives this object name to the label that holds its text.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        shown = label->text().remove(QChar(0x200B));
        // The text, broken into lines at the label's width, fits the label, and the box fits
        // the screen.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                               Qt::TextWordWrap, label->text());
        // The measuring rectangle is 100000 pixels high, so only its width limits the text. A
        // piece that cannot be broken shows up as a width above the label's, too many lines as a
        // height above it.
        whole = needed.width() <= label->width() && needed.height() <= label->height() &&
                box->frameGeometry().width() <= box->screen()->availableGeometry().width();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    }});
    app.Window->FileCloseItem->trigger();
    Finish(script);

    QCOMPARE(shown, QStringLiteral("Do you want to save changes to ") + caption + QLatin1Char('?'));
    QVERIFY(whole);
}

// A file named on the command line that cannot be opened: the error box opens while the window
// manager may still be placing the main window, and follows it there.
void SavePromptsTest::errorBoxStaysCentredOverTheWindow() {
    ww::QtPrompts prompts;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    QPoint before;
    QPoint after;
    QPoint windowCentre;
    QString text;
    // The results are gathered in variables outside the step and compared after it, once the box
    // has been answered.
    ModalScript script({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        // The box stands over the main window, which the start-up may still be showing.
        QWidget* window = box->parentWidget()->window();
        text = box->text().remove(QChar(0x200B));
        before = box->frameGeometry().center() - window->frameGeometry().center();
        // Moves and resizes the window at once, so that a box keeping its old place, or only its
        // distance from the corner, ends up off centre.
        window->setGeometry(QRect(QPoint(120, 80), QSize(1000, 700)));
        windowCentre = window->frameGeometry().center();
        // Read with no turn of the event loop in between: the box has to follow within the
        // setGeometry call.
        after = box->frameGeometry().center();
        QTest::keyClick(box, Qt::Key_Return);
    }});
    // Here the script comes before App, since the missing file is opened, and the error shown,
    // while App starts up.
    App app({missing}, &prompts);
    Finish(script);

    QCOMPARE(text, QStringLiteral("Cannot open file ") + missing + QStringLiteral(".cir."));
    // The length is |x| + |y|, so (1, 0) passes and (1, 1) does not. One pixel is allowed because
    // centres are rounded to whole pixels.
    QVERIFY2(before.manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(before.x()).arg(before.y())));
    QVERIFY2((after - windowCentre).manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1, %2 against %3, %4")
                            .arg(after.x())
                            .arg(after.y())
                            .arg(windowCentre.x())
                            .arg(windowCentre.y())));
}
