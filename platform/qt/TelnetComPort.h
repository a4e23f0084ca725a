#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct telnet_t;
union telnet_event_t;

namespace qlx {

/// The client side of telnet with the COM-port option (RFC 2217) over libtelnet, without any
/// socket: bytes from the server go in, the charger's bytes and the answers to send come out.
/// It offers the option, asks for 9600 baud, 8 data bits, no parity, 1 stop bit and no flow
/// control, and is ready once the server has confirmed every one of them; 0xFF in the data is
/// escaped going out and unescaped coming in.
class TelnetComPort {
 public:
  /// The telnet option code of the COM-port option.
  static constexpr unsigned char kComPortOption = 44;
  static constexpr std::uint32_t kBaudRate = 9600;

  enum class State { Negotiating, Ready, Refused };

  TelnetComPort();
  ~TelnetComPort();
  TelnetComPort(const TelnetComPort&) = delete;
  TelnetComPort& operator=(const TelnetComPort&) = delete;

  /// Offers the options; what to send first is then in takeOutgoing().
  void start();
  /// Takes in bytes from the server; gives the data among them (the charger's bytes, or a
  /// server's text), unescaped. Answers it needs to send are queued for takeOutgoing().
  std::vector<std::uint8_t> receive(const std::uint8_t* bytes, std::size_t size);
  /// Queues data for the server, escaped.
  void send(const std::vector<std::uint8_t>& data);
  /// The bytes to write to the server now, removed from the queue.
  std::vector<std::uint8_t> takeOutgoing();

  State state() const { return state_; }
  /// Why the server's line cannot be used; empty unless refused.
  const std::string& refusal() const { return refusal_; }

 private:
  static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void handle(const telnet_event_t& event);
  void askForLineSettings();
  void confirm(unsigned char command, const std::vector<std::uint8_t>& value);
  void refuse(std::string why);
  // libtelnet takes a refusal of an option we offered without telling, so the refusal of the
  // COM-port option is watched for on the bytes as they come.
  void watchForRefusal(const std::uint8_t* bytes, std::size_t size);

  telnet_t* telnet_ = nullptr;
  State state_ = State::Negotiating;
  std::string refusal_;
  std::vector<std::uint8_t> outgoing_;
  std::vector<std::uint8_t>* data_ = nullptr;  // where receive() collects data
  bool asked_ = false;
  unsigned confirmed_ = 0;  // one bit per line setting the server has confirmed
  enum class Scan { Data, Command, Option } scan_ = Scan::Data;
  bool refusing_ = false;  // the command being scanned is DONT
};

}  // namespace qlx
