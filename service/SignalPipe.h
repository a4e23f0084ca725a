#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qlx {

/// Turns SIGTERM, SIGINT and SIGHUP into calls on the Qt thread: the handler only writes the
/// signal's number into a socket pair, and the event loop reads it from there.
class SignalPipe : public QObject {
 public:
  using Handler = std::function<void(int signal)>;

  /// Installs the handlers; one SignalPipe per process.
  explicit SignalPipe(Handler handler, QObject* parent = nullptr);
  ~SignalPipe() override;

  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

 private:
  void readSignal();

  Handler handler_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qlx
