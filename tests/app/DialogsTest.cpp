// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogsTest.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>

#include "AppFixture.h"
#include "app/About.h"
#include "app/HelpWindow.h"
#include "app/Splash.h"
#include "platform/StatusPanels.h"

// Checks the about box, the splash screen, the help pages and the clock text against fixed sizes,
// strings and times. A function ending in _data fills the rows for the test of the same name, and
// the column names there must match those in QFETCH. Tests that need the main window build an App
// of their own; the others work on a single dialog or on the help resources alone.
void DialogsTest::aboutBoxClosesOnKey_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << static_cast<int>(Qt::Key_Escape);
    QTest::newRow("Enter") << static_cast<int>(Qt::Key_Return);
}

void DialogsTest::aboutBoxClosesOnKey() {
    QFETCH(int, key);
    TAboutBox box(nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Wirewright"));
    QCOMPARE(box.size(), QSize(267, 215));
    auto* close = box.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(close != nullptr);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(close->geometry(), QRect(198, 186, 65, 25));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The key goes to the box, not to its button, so the box itself must turn both keys into a
    // close.
    QTest::keyClick(&box, static_cast<Qt::Key>(key));
    QCOMPARE(box.isVisible(), false);
}

void DialogsTest::splashScreenShowsThenReleasesItself() {
    App app;
    // A QPointer turns null when its object is deleted, which is how the end of the test sees the
    // splash go.
    QPointer<TFormSplashScreen> splash = app.Window->FormSplashScreen;
    QVERIFY(!splash.isNull());
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(439, 111));
    QCOMPARE(splash->Timer1->interval(), 3500);
    QVERIFY(splash->Timer1->isActive());
    const auto* name = splash->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(name != nullptr);
    QCOMPARE(name->text(), QStringLiteral("Wirewright"));
    QCOMPARE(name->pos(), QPoint(55, 15));
    for (const char* picture : {"Image1", "Image2", "Image3", "Image4"}) {
        const auto* image = splash->findChild<QLabel*>(QString::fromLatin1(picture));
        QVERIFY2(image != nullptr && !image->pixmap().isNull(), picture);
    }
    // The timer runs 3.5 seconds; the wait allows 10 and ends as soon as the splash is deleted.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
}

void DialogsTest::helpTopicsOpensContents() {
    App app;
    app.Window->HelpTopicsMenu->trigger();
    THelpWindow* help = app.Window->HelpWindow();
    QVERIFY(help->isVisible());
    QCOMPARE(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    QCOMPARE(help->Browser()->documentTitle(), QStringLiteral("Wirewright Help"));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("circuit sheets")));
    // The menu's help context must lead to the same page the browser has just opened.
    QCOMPARE(THelpWindow::TopicUrl(TCircuitAnalyzer::kHelpTopicsContext),
             help->Browser()->source());
}

void DialogsTest::helpLinksAllResolve() {
    // Group 1 is the target without its fragment: "a.html#top" gives "a.html", while "#top" gives
    // an empty target, skipped below as a link within the page.
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]*)(?:#[^\"]*)?\""));
    int pages = 0;
    QDirIterator it(QStringLiteral(":/help"));
    while (it.hasNext()) {
        const QString page = it.next();
        if (!page.endsWith(QLatin1String(".html"))) {
            continue;
        }
        ++pages;
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : link.globalMatch(html)) {
            const QString target = m.captured(1);
            if (target.isEmpty() || target.contains(QLatin1String("://"))) {
                continue;
            }
            QVERIFY2(QFile::exists(QStringLiteral(":/help/") + target),
                     qPrintable(page + QStringLiteral(" links to missing ") + target));
        }
    }
    // The exact count also fails the test when the resources hold no pages and the loop checked
    // nothing. Adding or removing a page means changing it.
    QCOMPARE(pages, 8);
}

void DialogsTest::clockText_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7)) << "3/5/24 2:07 PM";
    QTest::newRow("just after midnight")
        << QDateTime(QDate(2024, 12, 25), QTime(0, 5)) << "12/25/24 12:05 AM";
    // The 59 seconds are dropped, not rounded up to 12:31.
    QTest::newRow("noon") << QDateTime(QDate(2024, 7, 1), QTime(12, 30, 59)) << "7/1/24 12:30 PM";
}

void DialogsTest::clockText() {
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    // A fixed locale keeps the expected texts independent of the machine; the status bar below is
    // compared in the system's locale.
    QCOMPARE(ww::DateTimeText(moment, QLocale(QLocale::English, QLocale::UnitedStates)), text);

    App app;
    QCOMPARE(app.Window->StatusBar->Panel(1)->text(),
             ww::DateTimeText(QDateTime::currentDateTime(), QLocale::system()));
    QCOMPARE(app.Window->ApplicationTimer->interval(), 10000);
}
