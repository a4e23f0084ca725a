#include "link/ReplyWatch.h"

#include <algorithm>
#include <cmath>

#include "link/FutComm.h"
#include "link/ReplyLength.h"

namespace qlx {

namespace {
// Times a whole number of polls apart may come out a rounding error over it.
constexpr double kSlack = 1e-9;
}  // namespace

ReplyWatch::ReplyWatch(std::vector<std::uint8_t> request, bool fast, double started, LineKind line)
    : request_(std::move(request)),
      fast_(fast),
      started_(started),
      quietFromLastByte_(line == LineKind::Network),
      replyBytes_(replyBytesOf(request_)) {}

bool ReplyWatch::poll(int waiting, const TakeBytes& take, double now) {
  // Bytes taken off the line count as waiting bytes for the quiet polls all the same.
  const int seen = static_cast<int>(reply_.size()) + waiting;
  const bool news = seen > highWater_;
  quiet_ = !news;
  if (news) {
    highWater_ = seen;
    if (quietFromLastByte_) idle_ = 1;
  } else {
    ++idle_;
  }
  // The bytes are taken off the line once the whole reply can be there or the line has paused,
  // not at every poll: bytes left in the driver wake nothing, while a line that closes or fails
  // after a whole reply loses none of it, and fast exchanges see whether the reply is complete.
  if (waiting > 0 && (!news || (replyBytes_ && static_cast<std::size_t>(seen) >= *replyBytes_))) {
    const auto more = take();
    reply_.insert(reply_.end(), more.begin(), more.end());
    if (fast_ && isCompleteReply(request_, reply_)) return true;
  }
  if (idle_ > ChargerLink::kIdleLimitPolls) return true;
  return static_cast<std::size_t>(highWater_) >= ChargerLink::kMaxReplyBytes ||
         now - started_ >= ChargerLink::kMaxExchangeSeconds;
}

std::vector<std::uint8_t> ReplyWatch::finish(const TakeBytes& take) {
  const auto rest = take();
  reply_.insert(reply_.end(), rest.begin(), rest.end());
  if (reply_.size() > ChargerLink::kMaxReplyBytes) reply_.resize(ChargerLink::kMaxReplyBytes);
  return std::move(reply_);
}

double ReplyWatch::quietEnd(double polled) const {
  constexpr double kPoll = ChargerLink::kPollIntervalSeconds;
  // The poll that takes the idle count past its limit, or the first at or after the time bound.
  int polls = ChargerLink::kIdleLimitPolls + 1 - idle_;
  const double bound = started_ + ChargerLink::kMaxExchangeSeconds;
  const int toBound = static_cast<int>(std::ceil((bound - polled) / kPoll - kSlack));
  polls = std::max(1, std::min(polls, toBound));
  return polled + polls * kPoll;
}

double ReplyWatch::skipQuietPolls(double polled, double until) {
  constexpr double kPoll = ChargerLink::kPollIntervalSeconds;
  // The polls strictly before `until` found nothing; the one at or after it is the next.
  const int next = std::max(1, static_cast<int>(std::ceil((until - polled) / kPoll - kSlack)));
  idle_ += next - 1;
  return polled + next * kPoll;
}

}  // namespace qlx
