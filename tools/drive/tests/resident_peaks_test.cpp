#include "tools/drive/resident_peaks.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace Zelk::Drive {
namespace {

constexpr std::size_t kBlock = std::size_t{96} << 20;
constexpr double kBlockMegabytes = 96;

/// Holds a block of fresh pages resident for as long as it lives, and gives them back to the kernel when it goes.
class Resident {
public:
    Resident() : block_(::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        EXPECT_NE(block_, MAP_FAILED);
        std::memset(block_, 1, kBlock);
    }
    ~Resident() { ::munmap(block_, kBlock); }
    Resident(const Resident&) = delete;
    Resident& operator=(const Resident&) = delete;

private:
    void* block_;
};

TEST(ResidentPeaksTest, EachSpanHasItsOwnPeakAndTheRunTheLargest) {
    ResidentPeaks peaks;
    peaks.Mark("");
    peaks.Mark("Quiet");
    {
        Resident block;
    }
    peaks.Mark("Large");
    // The large span's block is gone before this one starts: its peak is not this one's.
    peaks.Mark("Quiet");

    ASSERT_TRUE(peaks.Of("Quiet") && peaks.Of("Large"));
    EXPECT_GT(*peaks.Of("Large"), *peaks.Of("Quiet") + kBlockMegabytes * 0.9);
    // Megabytes, from the kernel's kilobytes: the block is all of the difference, give or take a little.
    EXPECT_LT(*peaks.Of("Large"), *peaks.Of("Quiet") + kBlockMegabytes * 1.2);
    EXPECT_GE(peaks.Overall(), *peaks.Of("Large"));
    EXPECT_EQ(peaks.Of("Unseen"), std::nullopt);
    // A span noted under no name counts only for the run.
    EXPECT_EQ(peaks.Of(""), std::nullopt);
}

TEST(ResidentPeaksTest, TheRunsPeakTakesInTheSpanUnderWay) {
    ResidentPeaks peaks;
    peaks.Mark("Before");
    const double before = peaks.Overall();
    {
        Resident block;
    }
    EXPECT_GT(peaks.Overall(), before + kBlockMegabytes * 0.9);
}

TEST(ResidentPeaksTest, WithoutAWayToSetTheMarkBackNoSpanClaimsAPeakButTheRunKeepsItsOwn) {
    ResidentPeaks peaks("/proc/self/status", (std::filesystem::temp_directory_path() / "none" / "here").string());
    peaks.Mark("Quiet");
    {
        Resident block;
    }
    peaks.Mark("Large");
    EXPECT_EQ(peaks.Of("Quiet"), std::nullopt);
    EXPECT_EQ(peaks.Of("Large"), std::nullopt);
    EXPECT_GT(peaks.Overall(), kBlockMegabytes);
}

TEST(ResidentPeaksTest, AnAccountWithoutTheMarkReadsAsNothing) {
    const std::filesystem::path status =
        std::filesystem::temp_directory_path() / fmt::format("resident_peaks_{}", ::getpid());
    std::ofstream(status) << "Name:\tdrive\nVmRSS:\t  2048 kB\n";
    ResidentPeaks peaks(status.string(), "/proc/self/clear_refs");
    peaks.Mark("Scene");
    EXPECT_EQ(peaks.Of("Scene"), 0);
    std::ofstream(status) << "VmPeak:\t 900000 kB\nVmHWM:\t  3072 kB\nVmRSS:\t  2048 kB\n";
    peaks.Mark("Scene");
    EXPECT_EQ(peaks.Of("Scene"), 3);
    std::filesystem::remove(status);
}

}  // namespace
}  // namespace Zelk::Drive
