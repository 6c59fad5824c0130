#include "QtDispatcher.h"

#include <QMetaObject>
#include <QObject>

namespace ww {

void QtDispatcher::Post(std::function<void()> call) {
    // Queued even from the object's own thread: the caller never runs the call itself.
    QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

}  // namespace ww
