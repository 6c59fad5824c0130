#pragma once

#include <functional>

#include "model/Exec.h"

class QObject;

namespace ww {

// Hands a runner's calls to the thread of a Qt object through its event loop. Calls still queued
// when the object is destroyed are dropped. The object must outlive every runner posting here.
class QtDispatcher : public UiDispatcher {
  public:
    explicit QtDispatcher(QObject& context) : context_(context) {}

    void Post(std::function<void()> call) override;

  private:
    QObject& context_;
};

}  // namespace ww
