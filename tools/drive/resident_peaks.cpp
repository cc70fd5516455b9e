#include "tools/drive/resident_peaks.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace Zelk::Drive {

ResidentPeaks::ResidentPeaks(std::string status, std::string resetter)
    : status_(std::move(status)), resetter_(std::move(resetter)) {}

void ResidentPeaks::Mark(const std::string& name) {
    const double peak = HighWaterMark();
    overall_ = std::max(overall_, peak);
    if (!name.empty()) {
        double& kept = peaks_[name];
        kept = std::max(kept, peak);
    }
    // Once the mark could not be set back, every later span's peak would be the whole run's so far.
    resettable_ = resettable_ && Reset();
}

std::optional<double> ResidentPeaks::Of(const std::string& name) const {
    const auto found = peaks_.find(name);
    if (!resettable_ || found == peaks_.end()) return std::nullopt;
    return found->second;
}

double ResidentPeaks::Overall() const { return std::max(overall_, HighWaterMark()); }

double ResidentPeaks::HighWaterMark() const {
    constexpr std::string_view kField = "VmHWM:";
    std::ifstream status(status_);
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with(kField)) continue;
        std::istringstream kilobytes(line.substr(kField.size()));
        double amount = 0;
        kilobytes >> amount;
        return amount / 1024;
    }
    return 0;
}

bool ResidentPeaks::Reset() const {
    // "5" sets the peak of the resident set back to the resident set, and touches nothing else of the process.
    std::ofstream resetter(resetter_);
    resetter << "5" << std::flush;
    return resetter.good();
}

}  // namespace Zelk::Drive
