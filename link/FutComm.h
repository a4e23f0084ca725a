#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/ReplyFit.h"

namespace qlx {

class EventPump;
class SerialLink;

/// A reply judged against its request.
struct Answer {
  std::string text;  ///< what came back to the last asking, as hexadecimal text
  ReplyFit fit = ReplyFit::kNone;
  /// True when its checksum did not match but the charger sent the same bytes twice.
  bool unchecked = false;
  /// True when the reply is the answer to its request: whole, of its kind, and either with a
  /// matching checksum or sent twice alike.
  bool counts() const { return fit == ReplyFit::kGood || unchecked; }
};

/// The one request/response exchange with the charger, in hexadecimal text.
class ChargerLink {
 public:
  static constexpr double kPollIntervalSeconds = 0.01;
  static constexpr int kIdleLimitPolls = 20;
  /// Bounds one exchange on a line that never falls quiet (a streaming device, noise). The
  /// longest reply, the profile read, is about 800 bytes: under a second at 9600 baud.
  static constexpr std::size_t kMaxReplyBytes = 4096;
  static constexpr double kMaxExchangeSeconds = 5.0;

  ChargerLink(SerialLink& serial, EventPump& pump) : serial_(serial), pump_(pump) {}

  /// Sends the request and returns the reply as upper-case hex text; the empty text when the
  /// line cannot be opened, the request is not hexadecimal, or nothing came back.
  std::string FutComm(std::string_view request);
  /// FutComm, with the reply judged against the request (ReplyFit). A whole reply whose
  /// checksum does not match is asked for again: the same bytes a second time are taken as
  /// they are (a charger that never fills its checksum), a second reply that matches is taken
  /// instead, anything else counts as no answer.
  Answer ask(std::string_view request);
  /// What arrives on the open line until it has been quiet for `quietSeconds`, as hexadecimal
  /// text, bounded as an exchange is; the empty text when nothing came or an exchange is under
  /// way. For a caller whose exchange got no answer it could use: a reply that left the charger
  /// late comes in here, and the next request goes out on a quiet line.
  std::string listen(double quietSeconds);
  /// Told once per opening of the line, the first time a reply is taken although its checksum
  /// did not match and no reply on the line has matched its checksum before.
  void observeUncheckedChecksums(std::function<void()> observer) {
    uncheckedObserver_ = std::move(observer);
  }
  /// Bytes found on the line before a request and discarded, over the link's life: late or
  /// stray bytes of earlier exchanges.
  std::size_t discardedBytes() const { return discardedBytes_; }
  /// True while an exchange waits for its reply.
  bool busy() const { return busy_; }
  /// With fast exchanges on, an exchange ends at the poll that finds the reply complete (see
  /// isCompleteReply) instead of waiting out the quiet polls; a reply that does not check still
  /// ends by the quiet polls. Off at start.
  void setFastExchanges(bool on) { fastExchanges_ = on; }
  /// Told after every exchange whether the charger answered; a nested exchange refused at
  /// once tells nothing.
  void observeAnswers(std::function<void(bool answered)> observer) {
    answerObserver_ = std::move(observer);
  }
  /// Whether exchanges end at a complete reply.
  bool fastExchanges() const { return fastExchanges_; }

  SerialLink& serial() { return serial_; }
  EventPump& pump() { return pump_; }

  /// The bytes of a request text: the length halved with halves to even, each pair read as
  /// hexadecimal, a single last character as one digit; nothing when a pair is not hex.
  static std::optional<std::vector<std::uint8_t>> requestBytes(std::string_view request);

 private:
  SerialLink& serial_;
  EventPump& pump_;
  bool busy_ = false;
  bool fastExchanges_ = false;
  std::function<void(bool)> answerObserver_;
  std::function<void()> uncheckedObserver_;
  std::size_t discardedBytes_ = 0;
  bool checksumSeen_ = false;
  bool uncheckedNoted_ = false;
};

}  // namespace qlx
