#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/PortProbe.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx::test {

/// Several ports of a FakeSerialLink open at once, their peers answering on the virtual clock
/// as they do through the line.
class FakePortProbe : public PortProbe {
 public:
  FakePortProbe(const FakeSerialLink& ports, VirtualPump& pump) : ports_(ports), pump_(pump) {}

  std::vector<OpenResult> open(const std::vector<int>& ports) override;
  bool write(int port, const Bytes& bytes) override;
  int waitingBytes(int port) override;
  Bytes readAll(int port) override;
  void close(int port) override;
  void closeAll() override;

  /// The ports open now.
  std::set<int> openPorts() const;
  /// Every write so far: the port, the clock's time and the bytes.
  struct Write {
    int port = 0;
    double time = 0.0;
    Bytes bytes;
  };
  const std::vector<Write>& writes() const { return writes_; }
  /// Every port that was opened, in the order of the opens.
  const std::vector<int>& opened() const { return opened_; }

 private:
  struct Line {
    int session = 0;  // bumps at every open and close, so bytes of an earlier session are lost
    bool open = false;
    Bytes receive;
  };

  const FakeSerialLink& ports_;
  VirtualPump& pump_;
  std::map<int, Line> lines_;
  int sessions_ = 0;
  std::vector<Write> writes_;
  std::vector<int> opened_;
};

}  // namespace qlx::test
