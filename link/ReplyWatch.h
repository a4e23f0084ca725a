#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/SerialLink.h"

namespace qlx {

/// When one reply on one line has ended, by the exchange's rule: 20 polls without a new byte,
/// counted over the whole exchange, or the bound of bytes and seconds; with fast exchanges also
/// at the poll that finds the reply complete. FutComm and the start-up detection, which waits
/// on several lines at once, share it, so a reply ends the same way on either path.
class ReplyWatch {
 public:
  /// Reads every byte waiting on the line, removing them from it.
  using TakeBytes = std::function<std::vector<std::uint8_t>()>;

  /// Watches the reply to `request`, written at `started` on the pump's clock. On a line of
  /// kind Network the quiet polls count from the last byte received instead of over the whole
  /// exchange, so a reply that a server forwards in bursts is not cut between them.
  ReplyWatch(std::vector<std::uint8_t> request, bool fast, double started,
             LineKind line = LineKind::Local);

  /// One poll, at `now`, of a line holding `waiting` bytes not yet taken; true once the reply
  /// has ended, after which the caller polls no more and calls finish.
  bool poll(int waiting, const TakeBytes& take, double now);
  /// The whole reply: the bytes taken so far and those still waiting, cut to the bound.
  std::vector<std::uint8_t> finish(const TakeBytes& take);

  /// True when the last poll found no new byte after the reply had begun: the line has paused
  /// or the reply is over, and may stay quiet for the rest of the quiet polls.
  bool quietAfterBytes() const { return quiet_ && highWater_ > 0; }
  /// After a quiet poll at `polled`: the time of the poll that ends the reply when no byte comes
  /// before it, the polls one interval apart from `polled` on.
  double quietEnd(double polled) const;
  /// Instead of polling from `polled` on, the line was watched for a byte until `until` (when
  /// one came, or quietEnd): the polls that would have come before it found nothing and count
  /// as quiet polls. Returns the time of the next poll, the first at or after `until`.
  double skipQuietPolls(double polled, double until);

 private:
  std::vector<std::uint8_t> request_;
  bool fast_ = false;
  double started_ = 0.0;
  bool quietFromLastByte_ = false;
  std::optional<std::size_t> replyBytes_;  // the whole reply's size, when the request fixes it
  std::vector<std::uint8_t> reply_;
  int idle_ = 1;
  int highWater_ = 0;
  bool quiet_ = false;
};

}  // namespace qlx
