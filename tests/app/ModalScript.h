// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Answers real modal dialogs as a user would: each step waits until a new modal window is on
// top, then acts on it (types, presses keys, closes it). Steps run in order; the script stops
// when they are used up.
class ModalScript {
  public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
        timer_.start();
    }

    // Steps not reached: a dialog the program was expected to show did not appear.
    std::size_t Left() const { return steps_.size(); }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_ || steps_.empty()) {
            return;
        }
        last_ = modal;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        // Run from a timer of its own: a step that opens the next dialog enters a nested modal
        // loop, and Qt does not fire a timer again while its handler is still running.
        QTimer::singleShot(0, modal, [step = std::move(step), modal] { step(modal); });
        if (steps_.empty()) {
            timer_.stop();
        }
    }

    std::deque<Step> steps_;
    QPointer<QWidget> last_;
    QTimer timer_;
};
