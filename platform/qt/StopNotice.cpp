#include "platform/qt/StopNotice.h"

#include <unistd.h>

#include "platform/StopSignals.h"

namespace qlx {

namespace {
constexpr int kFallbackPollMs = 50;
}

StopNotice::StopNotice(std::function<void()> onStop) : onStop_(std::move(onStop)) {
  // A signal noted before the notice was made is acted on at the loop's first pass.
  if (stopSignals::received() != 0) QTimer::singleShot(0, &fallback_, [this] { noted(); });
  const int notice = stopSignals::noticeDescriptor();
  if (notice < 0) {
    QObject::connect(&fallback_, &QTimer::timeout, [this] { noted(); });
    fallback_.start(kFallbackPollMs);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(notice, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, notice] {
    // Emptied, or the loop would be woken again at once.
    char bytes[16];
    while (::read(notice, bytes, sizeof bytes) > 0) {
    }
    noted();
  });
}

void StopNotice::noted() {
  if (stopSignals::received() != 0 && onStop_) onStop_();
}

}  // namespace qlx
