#pragma once

#include <QSerialPort>
#include <map>
#include <memory>

#include "platform/PortProbe.h"
#include "platform/qt/DeviceClaim.h"
#include "platform/qt/NetworkLine.h"

namespace qlx {

class SerialLink;

/// Several QSerialPorts open at once, each port number resolved to its device through the
/// serial line's port map, with the same line settings; network ports of the map connect all
/// at the same time, each within its own connect bound. Needs a QCoreApplication; bytes come
/// in while the event pump waits.
class QtPortProbe : public PortProbe {
 public:
  explicit QtPortProbe(const SerialLink& serial) : serial_(serial) {}
  ~QtPortProbe() override;

  QtPortProbe(const QtPortProbe&) = delete;
  QtPortProbe& operator=(const QtPortProbe&) = delete;

  /// Opens each port's device for reading and writing, claimed as the serial line claims it;
  /// a device another program holds is not asked anything, as its own exchanges would break.
  std::vector<OpenResult> open(const std::vector<int>& ports) override;
  bool write(int port, const std::vector<std::uint8_t>& bytes) override;
  int waitingBytes(int port) override;
  std::vector<std::uint8_t> readAll(int port) override;
  void close(int port) override;
  void closeAll() override;

 private:
  QSerialPort* find(int port);
  NetworkLine* findNetwork(int port);

  const SerialLink& serial_;
  std::map<int, std::unique_ptr<QSerialPort>> ports_;
  std::map<int, std::unique_ptr<DeviceClaim>> claims_;
  std::map<int, QByteArray> kept_;
  std::map<int, std::unique_ptr<NetworkLine>> network_;
};

}  // namespace qlx
