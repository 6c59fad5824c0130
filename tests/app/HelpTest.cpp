// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTest.h"

#include <QDir>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include "AppFixture.h"
#include "elements/Kinds.h"

namespace {

// Checks the bundled help against its source folder, its own links and the running program.
// LoadPages reads every page into text, anchors and links, while AllCommands gathers the named
// actions from the live menus of the main window and a sheet. The tests then look for captions,
// shortcuts and element names in the page meant to hold them, as exact, case-sensitive pieces of
// text. A new command, shortcut or element kind therefore needs its help entry before these tests
// pass.
const QString kHelp = QStringLiteral("qrc:/help/");

// Anchors holds bare names without the # sign, the form QUrl::fragment returns, so a link's
// fragment can be looked up directly.
struct Page {
    QString Text;
    QSet<QString> Anchors;
    QList<QUrl> Links;
};

// Every bundled page as the help window's browser reads it: its text, the anchors it defines
// and the links it holds, resolved against the page.
QMap<QString, Page> LoadPages() {
    QMap<QString, Page> pages;
    QTextBrowser browser;
    const QStringList names = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    for (const QString& name : names) {
        const QUrl source(kHelp + name);
        // Each call replaces the document shown before, so everything needed from a page is copied
        // out before the loop moves on.
        browser.setSource(source);
        Page page;
        page.Text = browser.toPlainText();
        for (QTextBlock block = browser.document()->begin(); block.isValid();
             block = block.next()) {
            // Anchors and links are kept as character formats, so they are found on the runs of
            // equally formatted text inside each block.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                for (const QString& anchor : format.anchorNames()) {
                    page.Anchors.insert(anchor);
                }
                // A place that is merely named can count as an anchor too; the non-empty href is
                // what makes it a link.
                if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                    // Resolving makes short links comparable: keys.html#edit on the index page
                    // becomes qrc:/help/keys.html#edit, and #edit alone points into the page that
                    // holds it.
                    page.Links.append(source.resolved(QUrl(format.anchorHref())));
                }
            }
        }
        pages.insert(name, page);
    }
    return pages;
}

// Gives the caption as the help prints it, without mnemonic marks and the trailing dots: "Save
// &As..." becomes "Save As".
QString Caption(const QAction* action) {
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("..."))) {
        text.chop(3);
    }
    return text;
}

// The named commands of a menu and its submenus; the Window menu's list of sheets has no names.
void CollectCommands(const QMenu* menu, QList<const QAction*>& commands) {
    for (const QAction* action : menu->actions()) {
        // An entry that opens a submenu is not collected itself; only the commands below it are.
        if (action->menu() != nullptr) {
            CollectCommands(action->menu(), commands);
        } else if (!action->isSeparator() && !action->objectName().isEmpty()) {
            commands.append(action);
        }
    }
}

// Every command of the main window and of a sheet, the sheet's pop-up menu included.
QList<const QAction*> AllCommands(const App& app, const TCircuitWindow& sheet) {
    QList<const QAction*> commands;
    for (const QAction* top : app.Window->menuBar()->actions()) {
        if (top->menu() != nullptr) {
            CollectCommands(top->menu(), commands);
        }
    }
    // findChildren also returns nested menus, which CollectCommands enters by itself, so a command
    // can be listed twice. The callers only look commands up, so repeats do no harm.
    for (const QMenu* menu : sheet.findChildren<QMenu*>()) {
        CollectCommands(menu, commands);
    }
    return commands;
}

}  // namespace

void HelpTest::everyPageInHelpIsBundled() {
    const QStringList filters = {QStringLiteral("*.html"), QStringLiteral("*.css")};
    const QStringList onDisk = QDir(QStringLiteral(WW_HELP_DIR)).entryList(filters);
    QVERIFY(onDisk.contains(QStringLiteral("index.html")));
    // Both lists are sorted by name, so they can be compared directly; a page missing on either
    // side fails the test.
    QCOMPARE(QDir(QStringLiteral(":/help")).entryList(filters), onDisk);
}

void HelpTest::linksReachAPageAndAnchor() {
    const QMap<QString, Page> pages = LoadPages();
    // A page enters this set when it is queued, not when it is visited, so pages that link to each
    // other are still walked only once.
    QSet<QString> reached = {QStringLiteral("index.html")};
    QStringList walk = {QStringLiteral("index.html")};
    while (!walk.isEmpty()) {
        const QString name = walk.takeFirst();
        const Page& page = pages[name];
        if (name != QLatin1String("index.html")) {
            // The comparison covers the whole URL, so the way back must be a plain link to
            // index.html; one with a fragment does not count.
            QVERIFY2(page.Links.contains(QUrl(kHelp + QStringLiteral("index.html"))),
                     qPrintable(name + QStringLiteral(" has no way back to the contents")));
        }
        for (const QUrl& link : page.Links) {
            const QString where = name + QStringLiteral(" links to ") + link.toString();
            // The help has to work without a network.
            QVERIFY2(link.scheme() == QLatin1String("qrc"), qPrintable(where));
            // fileName drops the folder and the fragment, leaving the key used in pages:
            // qrc:/help/keys.html#edit gives keys.html.
            const QString target = link.fileName();
            QVERIFY2(pages.contains(target), qPrintable(where + QStringLiteral(": no page")));
            if (link.hasFragment()) {
                QVERIFY2(pages[target].Anchors.contains(link.fragment()),
                         qPrintable(where + QStringLiteral(": no anchor")));
            }
            if (!reached.contains(target)) {
                reached.insert(target);
                walk.append(target);
            }
        }
    }
    const QStringList all = pages.keys();
    // Comparing with all the loaded pages catches a page that is bundled but cannot be reached
    // from the index.
    QCOMPARE(QSet<QString>(all.begin(), all.end()), reached);
}

void HelpTest::everyMenuCommandIsDescribed() {
    App app;
    const TCircuitWindow* sheet = app.New();
    const QList<const QAction*> all = AllCommands(app, *sheet);
    // These two checks show that the list covers both the main window and the sheet; with an empty
    // list the loop below would pass unseen.
    QVERIFY(all.contains(app.Window->FileNewItem));
    QVERIFY(all.contains(sheet->RunMenu));
    // Were the page missing, the lookup would give an empty Page, and the first command would fail
    // the test.
    const QString commands = LoadPages()[QStringLiteral("commands.html")].Text;
    for (const QAction* action : all) {
        QVERIFY2(commands.contains(Caption(action)),
                 qPrintable(action->objectName() + QStringLiteral(" \"") + Caption(action) +
                            QStringLiteral("\" is missing from commands.html")));
    }
}

void HelpTest::everyShortcutIsListed() {
    App app;
    const TCircuitWindow* sheet = app.New();
    const QList<const QAction*> all = AllCommands(app, *sheet);
    // The walk reaches the main window's shortcuts and the sheet's.
    QVERIFY(all.contains(app.Window->FileNewItem));
    QVERIFY(all.contains(sheet->RunMenu));
    const QString keys = LoadPages()[QStringLiteral("keys.html")].Text;
    for (const QAction* action : all) {
        // An action may have several shortcuts, and each must be listed; one without any adds
        // nothing to check.
        for (const QKeySequence& shortcut : action->shortcuts()) {
            // PortableText spells a shortcut the same on every platform, for example Ctrl+S, so
            // the help page needs only one spelling.
            const QString text = shortcut.toString(QKeySequence::PortableText);
            QVERIFY2(keys.contains(text),
                     qPrintable(text + QStringLiteral(" (") + Caption(action) +
                                QStringLiteral(") is missing from keys.html")));
        }
    }
}

void HelpTest::everyElementKindIsDescribed() {
    const QMap<QString, Page> pages = LoadPages();
    const QString elements = pages[QStringLiteral("elements.html")].Text;
    const QString files = pages[QStringLiteral("files.html")].Text;
    // Each kind must appear in two pages: its tooltip among the elements, and its class name in
    // the description of files.
    for (const ElementKind& kind : ww::kinds::All()) {
        const QString name = QString::fromUtf8(kind.Tooltip);
        QVERIFY2(elements.contains(name),
                 qPrintable(name + QStringLiteral(" is missing from elements.html")));
        const QString className = QString::fromUtf8(kind.ClassName);
        QVERIFY2(files.contains(className),
                 qPrintable(className + QStringLiteral(" is missing from files.html")));
    }
}
