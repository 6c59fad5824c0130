// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDispatcher.h"

#include <QMetaObject>

namespace ww {

void QtDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back(std::move(call));
    }
    // Posted by name, the event is made inside Qt: the posting thread touches no object that the
    // user-interface thread reads except the queue above, guarded by our own lock.
    QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
}

void QtDispatcher::Drain() {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(m_);
        due.swap(calls_);
    }
    for (std::function<void()>& call : due) {
        call();
    }
}

}  // namespace ww
