// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

#include "model/Exec.h"

namespace ww {

// Hands a runner's calls to the user-interface thread: Post queues the call and asks the event
// loop for a Drain there. Calls still queued when the dispatcher is destroyed are dropped. It
// must outlive every runner posting through it.
class QtDispatcher : public QObject, public UiDispatcher {
    Q_OBJECT

  public:
    explicit QtDispatcher(QObject* parent = nullptr) : QObject(parent) {}

    void Post(std::function<void()> call) override;

    // Runs the calls queued so far, oldest first.
    Q_INVOKABLE void Drain();

  private:
    std::mutex m_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace ww
