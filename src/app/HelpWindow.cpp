// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/Icons.h"

namespace {

struct Topic {
    int Context;
    const char* Page;
};

constexpr Topic kTopics[] = {
    {4000, "index.html"},
};

const char* const kContentsPage = "index.html";

}  // namespace

// The Qt::Window flag makes this a top-level window although it has a parent; the owner still
// deletes it.
THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Wirewright Help"));
    setWindowIcon(ww::icons::ProgramIcon());
    resize(720, 560);

    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(true);

    auto* bar = new QToolBar;
    QAction* contents = bar->addAction(tr("&Contents"));
    QAction* back = bar->addAction(tr("&Back"));
    QAction* forward = bar->addAction(tr("&Forward"));
    // Both start disabled because there is no history yet; the browser's availability signals
    // below switch them from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    // No entry in kTopics has context 0, so TopicUrl falls back to the contents page. Giving 0 a
    // topic would change what this button opens.
    connect(contents, &QAction::triggered, browser_, [this] { browser_->setSource(TopicUrl(0)); });
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_);
}

// Starts from the contents page and lets a matching entry replace it, so an unknown number still
// yields a page: 4000 and 7 both give "qrc:/help/index.html".
QUrl THelpWindow::TopicUrl(int context) {
    const char* page = kContentsPage;
    for (const Topic& topic : kTopics) {
        if (topic.Context == context) {
            page = topic.Page;
        }
    }
    return QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(page));
}

void THelpWindow::ShowContext(int context) {
    browser_->setSource(TopicUrl(context));
    // show() alone would not bring forward a window that is already open behind others, hence the
    // raise and the activation.
    show();
    raise();
    activateWindow();
}
