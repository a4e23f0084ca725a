/*
 * Runs the Telnet side of a connection to a serial device server: it strips Telnet commands from
 * received bytes, escapes sent ones and negotiates the line settings. It does no input or output
 * itself; what libtelnet wants sent gathers in outgoing_, so the owner has to collect it after
 * start, receive and send. Events arrive during the calls into libtelnet and drive the state from
 * Negotiating to Ready once the server has confirmed all settings, or to Refused with a reason.
 */
#include "platform/qt/TelnetComPort.h"

#include <libtelnet.h>

#include <array>
#include <utility>

namespace qlx {

namespace {

// The client's commands of the COM-port option; the server answers each with its code + 100.
constexpr unsigned char kSetBaudRate = 1;
constexpr unsigned char kSetDataSize = 2;
constexpr unsigned char kSetParity = 3;
constexpr unsigned char kSetStopSize = 4;
constexpr unsigned char kSetControl = 5;
constexpr unsigned char kServerOffset = 100;

constexpr const char* kNoComPort = "the server does not offer the COM-port option (RFC 2217)";

constexpr unsigned char kParityNone = 1;
constexpr unsigned char kOneStopBit = 1;
constexpr unsigned char kNoFlowControl = 1;

struct LineSetting {
  unsigned char command;
  const char* asked;  // the setting as a person reads it
  const char* what;   // what the value is, for an answer that differs
  std::vector<std::uint8_t> value;
};

// A setting's position here is also its bit in confirmed_. The baud rate goes out as four bytes,
// highest first: 9600 is 0, 0, 37, 128.
const std::array<LineSetting, 5>& lineSettings() {
  static const std::array<LineSetting, 5> settings{{
      {kSetBaudRate,
       "9600 baud",
       "baud rate",
       {static_cast<std::uint8_t>(TelnetComPort::kBaudRate >> 24),
        static_cast<std::uint8_t>(TelnetComPort::kBaudRate >> 16),
        static_cast<std::uint8_t>(TelnetComPort::kBaudRate >> 8),
        static_cast<std::uint8_t>(TelnetComPort::kBaudRate)}},
      {kSetDataSize, "8 data bits", "data bits", {8}},
      {kSetParity, "no parity", "parity code", {kParityNone}},
      {kSetStopSize, "1 stop bit", "stop size code", {kOneStopBit}},
      {kSetControl, "no flow control", "flow control code", {kNoFlowControl}},
  }};
  return settings;
}

std::string valueText(const std::vector<std::uint8_t>& value) {
  std::uint32_t number = 0;
  // The bytes are read highest first, so 0, 0, 75, 0 gives 19200; an empty value gives 0.
  for (const auto b : value) number = number << 8 | b;
  return std::to_string(number);
}

// We offer binary transmission both ways (a charger's frames are bytes, not text) and the
// COM-port option; we accept the server's binary and suppress-go-ahead, and nothing else.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TelnetComPort::kComPortOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

}  // namespace

TelnetComPort::TelnetComPort() {
  // libtelnet keeps both the table and this pointer, so the table must be static and the object
  // must stay at its address.
  telnet_ = telnet_init(kOptions, &TelnetComPort::onEvent, 0, this);
}

TelnetComPort::~TelnetComPort() {
  if (telnet_ != nullptr) telnet_free(telnet_);
}

// Only queues the offers. The line settings wait until the server agrees to the COM-port option
// with DO.
void TelnetComPort::start() {
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_WILL, kComPortOption);
}

std::vector<std::uint8_t> TelnetComPort::receive(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint8_t> data;
  // Data events write through this pointer, which is valid only during this call because it points
  // to a local vector.
  data_ = &data;
  // Scanning first means a refusal in these bytes is already recorded when libtelnet handles them,
  // and it is found whether or not libtelnet raises an event for it.
  watchForRefusal(bytes, size);
  telnet_recv(telnet_, reinterpret_cast<const char*>(bytes), size);
  data_ = nullptr;
  return data;
}

void TelnetComPort::send(const std::vector<std::uint8_t>& data) {
  // telnet_send doubles each 255 byte, so that the server does not take it for the start of a
  // command.
  telnet_send(telnet_, reinterpret_cast<const char*>(data.data()), data.size());
}

std::vector<std::uint8_t> TelnetComPort::takeOutgoing() {
  return std::exchange(outgoing_, {});
}

void TelnetComPort::onEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<TelnetComPort*>(self)->handle(*event);
}

void TelnetComPort::handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_SEND:
      outgoing_.insert(outgoing_.end(), event.data.buffer, event.data.buffer + event.data.size);
      break;
    case TELNET_EV_DATA:
      if (data_ != nullptr) {
        data_->insert(data_->end(), event.data.buffer, event.data.buffer + event.data.size);
      }
      break;
    case TELNET_EV_DO:
      if (event.neg.telopt == kComPortOption) askForLineSettings();
      break;
    case TELNET_EV_DONT:
      if (event.neg.telopt == kComPortOption) refuse(kNoComPort);
      break;
    case TELNET_EV_SUBNEGOTIATION:
      // The first byte is the command and the rest its value, so an empty subnegotiation has
      // nothing to read.
      if (event.sub.telopt == kComPortOption && event.sub.size > 0) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(event.sub.buffer);
        confirm(b[0], std::vector<std::uint8_t>(b + 1, b + event.sub.size));
      }
      break;
    case TELNET_EV_ERROR:
      // This also ends a line that was Ready, since refuse leaves only an earlier refusal alone.
      refuse(std::string("telnet: ") + event.error.msg);
      break;
    default:
      break;
  }
}

void TelnetComPort::askForLineSettings() {
  // A repeated DO must not send the settings twice. The flag also tells confirm that answers are
  // expected.
  if (asked_) return;
  asked_ = true;
  for (const auto& setting : lineSettings()) {
    std::vector<char> sub{static_cast<char>(setting.command)};
    sub.insert(sub.end(), setting.value.begin(), setting.value.end());
    telnet_subnegotiation(telnet_, kComPortOption, sub.data(), sub.size());
  }
}

void TelnetComPort::confirm(unsigned char command, const std::vector<std::uint8_t>& value) {
  // Answers before the request, or after the outcome is settled, change nothing.
  if (state_ != State::Negotiating || !asked_) return;
  const auto& settings = lineSettings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const LineSetting& setting = settings[i];
    // The answer to command 1 arrives as 101; a code that matches no setting leaves confirmed_ as
    // it was.
    if (command != setting.command + kServerOffset) continue;
    if (value != setting.value) {
      refuse("the server will not set the line to " + std::string(setting.asked) + " (it answers " +
             setting.what + " " + valueText(value) + ")");
      return;
    }
    confirmed_ |= 1u << i;
  }
  // Five settings make the full mask 31. A repeated answer sets the same bit again and so cannot
  // stand in for a missing one.
  if (confirmed_ == (1u << settings.size()) - 1) state_ = State::Ready;
}

void TelnetComPort::watchForRefusal(const std::uint8_t* bytes, std::size_t size) {
  // A doubled IAC is a data byte, and inside a subnegotiation IAC is always doubled, so the
  // three states find every command "IAC DONT option" and nothing else.
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = bytes[i];
    // scan_ and refusing_ live in the object, so a command split between two receives is still
    // found: IAC may end one block and DONT with its option begin the next.
    switch (scan_) {
      case Scan::Data:
        if (b == TELNET_IAC) scan_ = Scan::Command;
        break;
      case Scan::Command:
        refusing_ = b == TELNET_DONT;
        // WILL, WONT, DO and DONT are the consecutive codes 251 to 254 and take an option byte.
        // Other codes, a doubled IAC among them, end the command here.
        scan_ = b >= TELNET_WILL && b <= TELNET_DONT ? Scan::Option : Scan::Data;
        break;
      case Scan::Option:
        if (refusing_ && b == kComPortOption && state_ == State::Negotiating) refuse(kNoComPort);
        scan_ = Scan::Data;
        break;
    }
  }
}

void TelnetComPort::refuse(std::string why) {
  // The first reason is kept, as later ones may only follow from it.
  if (state_ == State::Refused) return;
  state_ = State::Refused;
  refusal_ = std::move(why);
}

}  // namespace qlx
