#pragma once

#include <map>
#include <optional>
#include <string>

namespace Zelk::Drive {

/// The most memory that the process held resident, by the kernel's high-water mark, in spans that one marks off: each
/// span's own peak, kept by the name of what it was, and the peak of the whole run. The mark is set back to what is
/// resident at each span's start, so a span's peak says nothing of the spans before it.
class ResidentPeaks {
public:
    /// Reads the process's own accounts, or the files given in their place.
    explicit ResidentPeaks(std::string status = "/proc/self/status", std::string resetter = "/proc/self/clear_refs");

    /// Ends the span under way, noting its peak under `name` (beside that of an earlier span of the name, the larger
    /// holds; an empty name only counts for the whole run), and starts the next from what is resident now.
    void Mark(const std::string& name);

    /// In megabytes, the peak of the spans noted under `name`; none if there were none, or if the kernel would not set
    /// the mark back, so that a span's peak could be an earlier one's.
    std::optional<double> Of(const std::string& name) const;

    /// In megabytes, the peak of the whole run so far, the span under way included.
    double Overall() const;

private:
    /// In megabytes, the high-water mark now; 0 if it cannot be read.
    double HighWaterMark() const;
    bool Reset() const;

    std::string status_;
    std::string resetter_;
    std::map<std::string, double> peaks_;
    double overall_ = 0;
    bool resettable_ = true;
};

}  // namespace Zelk::Drive
