#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A length of time, in ticks of 100 ns.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}

    static constexpr TimeSpan Zero() { return {}; }
    /// These throw `RangeError` for NaN and for more than ticks can hold.
    static TimeSpan FromMilliseconds(double count);
    static TimeSpan FromSeconds(double count);
    static TimeSpan FromMinutes(double count);
    static TimeSpan FromHours(double count);
    static TimeSpan FromDays(double count);
    /// Reads "[-][d.]h:m[:s[.f]]", or a number of days.
    static std::optional<TimeSpan> Parse(std::string_view text);

    constexpr std::int64_t Ticks() const { return ticks_; }
    /// The parts, as a clock would show them.
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return In(kTicksPerDay); }
    constexpr double TotalHours() const { return In(kTicksPerHour); }
    constexpr double TotalMinutes() const { return In(kTicksPerMinute); }
    constexpr double TotalSeconds() const { return In(kTicksPerSecond); }
    constexpr double TotalMilliseconds() const { return In(kTicksPerMillisecond); }

    /// "[-][d.]hh:mm:ss[.fffffff]", or by a pattern of d, h, m, s and f, which shows no sign.
    std::string ToString(std::string_view pattern = {}) const;

    friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ + b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a) { return TimeSpan(-a.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    constexpr double In(std::int64_t unit) const { return static_cast<double>(ticks_) / static_cast<double>(unit); }

    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and a time of day in the years 1 to 9999, as ticks since the start of year 1; leaving that range throws
/// `RangeError`. Comparing and subtracting look at the ticks alone, whatever the kind.
class DateTime {
public:
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// By the wall clock.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today() { return Now().Date(); }
    static constexpr DateTime MinValue() { return {}; }
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    static DateTime FromUnixSeconds(std::int64_t seconds);
    /// Reads "2024-03-09", "2024.03.09" or "03/09/2024", optionally with a time "14:05[:30[.25]]" after a blank or "T",
    /// and the "R" form. A time with a zone ("Z", "+02:00", "GMT") is given in UTC.
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    DayOfWeek Weekday() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;

    /// A time of no stated kind is taken to be of the other kind.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    /// "03/09/2024 14:05:30", or by a pattern of y, M, d, H, h, m, s, f, F, t, z and K, with other text as it stands
    /// or in quotes. The single letters "o" (round trip), "s" (sortable), "u", "R" (HTTP), "d", "D", "t", "T", "g" and
    /// "G" name whole patterns. Names are in English.
    std::string ToString(std::string_view pattern = {}) const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }
    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend DateTime operator+(DateTime time, TimeSpan span);
    friend DateTime operator-(DateTime time, TimeSpan span) { return time + -span; }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

/// Where `DateTime::Now` comes from: the system's clock and time zone, until replaced. Replace it on the main thread.
namespace WallClock {

/// `utcNow` tells the time from now on, and local time lies `utcOffset` ahead of it.
void Replace(std::function<DateTime()> utcNow, TimeSpan utcOffset = {});
/// A virtual clock that reads `utc` now and moves on with the steps' unscaled time.
void Set(DateTime utc, TimeSpan utcOffset = {});
/// Jumps forward or back, as when the app is reopened another day.
void Advance(TimeSpan span);
void UseSystem();
/// How far local time lies ahead of UTC at that moment.
TimeSpan UtcOffset(DateTime utc);

}  // namespace WallClock

/// Measures how long work really takes, for logs and benchmarks. Game logic uses `Time`.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }
    bool IsRunning() const { return startedAt_.has_value(); }
    TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::kTicksPerMillisecond; }

private:
    TimeSpan banked_;
    std::optional<TimeSpan> startedAt_;
};

}  // namespace Engine
