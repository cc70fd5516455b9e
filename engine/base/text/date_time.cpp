/*
 * Computes calendar fields from a tick count on demand through std::chrono, and refuses counts
 * outside the calendar when a date is built from them. The current time starts as UTC, from a
 * replacement clock if one is set and otherwise from the system, and local time is that reading
 * shifted by the offset in force. The replacement, its offset and any jump live in one shared
 * record that is changed without a lock. Stopwatches read the steady clock instead, so changes to
 * the wall clock leave them alone.
 */
#include "engine/base/text/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/base/error.h"
#include "engine/base/time.h"

namespace Engine {
namespace {

namespace Chrono = std::chrono;
using TickDuration = Chrono::duration<std::int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;

constexpr int kLastYear = 9999;
constexpr Chrono::sys_days kFirstDay = Chrono::year(1) / 1 / 1;

constexpr std::int64_t TicksAt(Chrono::sys_days day) { return (day - kFirstDay).count() * TimeSpan::kTicksPerDay; }

// A default sys_days is January 1, 1970, the epoch of the system clock.
constexpr std::int64_t kUnixEpochTicks = TicksAt(Chrono::sys_days());
// The last valid tick, inclusive: one before the start of year 10000.
constexpr std::int64_t kLastTick = TicksAt(Chrono::year(kLastYear + 1) / 1 / 1) - 1;

// Ticks are never negative in a date, so the division rounds down to the day's start.
Chrono::sys_days DayOf(DateTime time) { return kFirstDay + Chrono::days(time.Ticks() / TimeSpan::kTicksPerDay); }

Chrono::year_month_day CalendarOf(DateTime time) { return DayOf(time); }

TimeSpan SpanOf(double count, std::int64_t ticksEach) {
    const double ticks = count * static_cast<double>(ticksEach);
    // The negated test also catches NaN, for which every comparison is false. The bound 2^63 is
    // the first value too large for the signed 64-bit count.
    if (!(std::abs(ticks) < 0x1p63)) throw RangeError("The time span is too long");
    return TimeSpan(std::llround(ticks));
}

/// Changing zone stops at the ends of the calendar, which stand for "never" and "always".
DateTime Shifted(DateTime time, TimeSpan offset, DateTimeKind kind) {
    // The clamp must come before the constructor, which would throw: the first moment of year 1
    // moved five hours back stays where it is.
    return DateTime(std::clamp<std::int64_t>(time.Ticks() + offset.Ticks(), 0, kLastTick), kind);
}

TimeSpan SteadyNow() {
    return TimeSpan(Chrono::duration_cast<TickDuration>(Chrono::steady_clock::now().time_since_epoch()).count());
}

// Each part works alone: without a function the system clock is read, without an offset the system
// zone is used, and the jump is added to either clock.
struct ReplacedClock {
    std::function<DateTime()> utcNow;
    std::optional<TimeSpan> utcOffset;
    TimeSpan jump;
};

ReplacedClock& Replaced() {
    static ReplacedClock clock;
    return clock;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double count) { return SpanOf(count, kTicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double count) { return SpanOf(count, kTicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double count) { return SpanOf(count, kTicksPerMinute); }
TimeSpan TimeSpan::FromHours(double count) { return SpanOf(count, kTicksPerHour); }
TimeSpan TimeSpan::FromDays(double count) { return SpanOf(count, kTicksPerDay); }

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kLastTick)
        throw RangeError(fmt::format("{} ticks lie outside the years 1 to {}", ticks, kLastYear));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    const Chrono::year_month_day date = Chrono::year(year) / month / day;
    // The ranges are checked on the plain integers because chrono stores months and days in narrow
    // types, where 257 might pass for 1. The date check then rejects days that the month lacks,
    // such as February 30.
    if (!within(year, 1, kLastYear) || !within(month, 1, 12) || !within(day, 1, 31) || !date.ok() ||
        !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59)) {
        throw RangeError(
            fmt::format("There is no {}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second));
    }
    ticks_ = TicksAt(date) + TimeSpan(hour, minute, second).Ticks();
}

// Only the ticks of a replacement's answer count; its kind is ignored and the result is marked
// UTC.
DateTime DateTime::UtcNow() {
    const ReplacedClock& clock = Replaced();
    const std::int64_t ticks =
        clock.utcNow ? clock.utcNow().Ticks()
                     : kUnixEpochTicks +
                           Chrono::duration_cast<TickDuration>(Chrono::system_clock::now().time_since_epoch()).count();
    return DateTime(ticks, DateTimeKind::Utc) + clock.jump;
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::MaxValue() { return DateTime(kLastTick); }
DateTime DateTime::UnixEpoch() { return DateTime(kUnixEpochTicks, DateTimeKind::Utc); }

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t kBeyondTheCalendar = kLastTick / TimeSpan::kTicksPerSecond;
    // The limit is the length of the whole calendar, so a clamped value still lands outside it and
    // throws, while the multiplication cannot overflow.
    return UnixEpoch() +
           TimeSpan(std::clamp(seconds, -kBeyondTheCalendar, kBeyondTheCalendar) * TimeSpan::kTicksPerSecond);
}

int DateTime::Year() const { return static_cast<int>(CalendarOf(*this).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarOf(*this).day())); }
int DateTime::DayOfYear() const { return (*this - DateTime(Year(), 1, 1)).Days() + 1; }
DayOfWeek DateTime::Weekday() const { return static_cast<DayOfWeek>(Chrono::weekday(DayOf(*this)).c_encoding()); }

DateTime DateTime::AddMonths(int count) const {
    // Months are counted from year 0, in 64 bits so that a large count cannot overflow. January
    // 2024 plus one is 24289, which splits into year 2024 and remainder 1, February. A result
    // before year 1 is refused by the constructor below.
    const std::int64_t months = std::int64_t{Year()} * 12 + Month() - 1 + count;
    const DateTime first(static_cast<int>(months / 12), static_cast<int>(months % 12) + 1, 1, 0, 0, 0, kind_);
    const Chrono::day lastDay = (Chrono::year(first.Year()) / first.Month() / Chrono::last).day();
    // Starting from the first keeps the intermediate date valid in any month: January 31 plus one
    // month in 2024 becomes February 29, at the same time of day.
    return first.AddDays(std::min<unsigned>(Day(), static_cast<unsigned>(lastDay)) - 1) + TimeOfDay();
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the moment in UTC, which is first estimated from the local reading.
    const DateTime estimate = Shifted(*this, -WallClock::UtcOffset(*this), DateTimeKind::Utc);
    // Say the offset goes from +1 to +2 at 01:00 UTC. Local 01:30 looked up as if it were UTC
    // gives +2 and the estimate 23:30 the day before; looking that up gives +1, hence the right
    // answer, 00:30.
    return Shifted(*this, -WallClock::UtcOffset(estimate), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    return kind_ == DateTimeKind::Local ? *this : Shifted(*this, WallClock::UtcOffset(*this), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Flooring keeps moments before 1970 in order: half a second before the epoch is -1, where
    // truncation would give 0.
    return Chrono::floor<Chrono::seconds>(TickDuration(ToUniversalTime().ticks_ - kUnixEpochTicks)).count();
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return Chrono::floor<Chrono::milliseconds>(TickDuration(ToUniversalTime().ticks_ - kUnixEpochTicks)).count();
}

DateTime operator+(DateTime time, TimeSpan span) {
    // The cap keeps the sum within 64 bits, and a capped span still ends past the calendar, so the
    // constructor throws.
    return DateTime(time.ticks_ + std::min(span.Ticks(), kLastTick + 1), time.kind_);
}

void WallClock::Replace(std::function<DateTime()> utcNow, TimeSpan utcOffset) {
    // Assigning the whole record also resets the jump to zero.
    Replaced() = {std::move(utcNow), utcOffset};
}

void WallClock::Set(DateTime utc, TimeSpan utcOffset) {
    // The start is captured during this call, so the first reading is the given time and later
    // ones add the unscaled time passed since.
    Replace([utc, start = Time::UnscaledExact()] { return utc.AddSeconds(Time::UnscaledExact() - start); }, utcOffset);
}

// Jumps add up, and they move the system clock's reading too.
void WallClock::Advance(TimeSpan span) { Replaced().jump += span; }

void WallClock::UseSystem() { Replaced() = {}; }

// A replaced offset holds for all moments. Otherwise the system zone is asked about this one, so
// daylight saving counts; if the lookup fails, the offset is zero.
TimeSpan WallClock::UtcOffset(DateTime utc) {
    if (Replaced().utcOffset) return *Replaced().utcOffset;
    const std::time_t seconds = (utc.Ticks() - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    std::tm local{};
    return localtime_r(&seconds, &local) ? TimeSpan(local.tm_gmtoff * TimeSpan::kTicksPerSecond) : TimeSpan();
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    // Starting a running watch changes nothing, so its time so far is kept.
    if (!startedAt_) startedAt_ = SteadyNow();
}

void Stopwatch::Stop() {
    // The elapsed time must be banked before the start is cleared, since it is measured from that
    // start. Stopping twice is harmless.
    banked_ = Elapsed();
    startedAt_.reset();
}

TimeSpan Stopwatch::Elapsed() const { return startedAt_ ? banked_ + (SteadyNow() - *startedAt_) : banked_; }

}  // namespace Engine
