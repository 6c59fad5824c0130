// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help: bundled HTML pages in a browser window of our own, opened at a topic by
// its context number.
class THelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit THelpWindow(QWidget* owner);

    // The page of a context number; the contents page for a number without a topic.
    static QUrl TopicUrl(int context);
    void ShowContext(int context);
    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_ = nullptr;
};
