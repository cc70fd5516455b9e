#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

using Bytes = std::vector<std::uint8_t>;

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

/// The two folders of the app, and the one way to save.
namespace Files {

/// The baked, read-only data: `share/quorvane` beside an installed `bin`, else the build's `data`.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

/// The only folder that the app writes to, `$XDG_DATA_HOME/quorvane`. It is made by the first save, or as the window
/// opens, for the graphics driver's cache.
const std::filesystem::path& ProfileFolder();
void SetProfileFolder(std::filesystem::path folder);
/// The profile's "cache" folder, where the graphics driver keeps the programs that it builds, and the device the
/// programs that it links: the window names it as it opens.
std::filesystem::path ProfileCacheFolder();
/// The user's folder of caches, `$XDG_CACHE_HOME` or else `~/.cache`, where other programs keep theirs.
std::filesystem::path UserCacheFolder();

bool Exists(const std::filesystem::path& file);
/// None if the file cannot be read.
std::optional<Bytes> ReadBytes(const std::filesystem::path& file);
/// `size` bytes from `at` on, fewer at the file's end; none if the file cannot be read.
std::optional<Bytes> ReadPart(const std::filesystem::path& file, std::uint64_t at, std::size_t size);
std::optional<std::string> ReadText(const std::filesystem::path& file);
/// A shipped data file such as "zelk-quorvane/PaletteCache.json". A missing one reads as empty text.
std::string ReadDataFile(std::string_view relativePath);

/// Makes the folders, writes a temporary file, syncs it and renames it, so that a crash leaves the old content or
/// the new. A failure is logged and gives false.
bool Save(const std::filesystem::path& file, std::string_view text);
bool Save(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
/// The same save on the writer thread, for a caller that cannot wait for the disk: it returns at once, unless the
/// file's save before it has not ended yet, which it waits for. So no file is ever more than one save behind, and a
/// kill loses at most the save of each file under way. Saves of a file while saves are gathered, as within a frame's
/// step, are one save of the newest content, which is written once they are handed over, and whose result each of
/// them gets. A failure is logged, and `done` gets the result, by the next
/// `DeliverSaves` or `Flush`, on the thread that calls it: the one that steps the frames. Reading or testing the file
/// gives what was handed over, without waiting; setting it aside waits for its save; a `Save` of it drops or awaits
/// the one handed over.
void SaveInBackground(const std::filesystem::path& file, std::string content, std::function<void(bool)> done = {});
/// The same, sharing content that the caller goes on reading, as a picture shown from the bytes of the file that keeps
/// it: the writer keeps it without a copy until the disk has it. It must not change from now on.
void SaveInBackground(const std::filesystem::path& file, std::shared_ptr<const std::string> content,
                      std::function<void(bool)> done = {});
/// Makes the writer thread now, if no save has made it yet: a thread made while another loads a library waits for
/// that, so whoever starts loading one early starts the writer first.
void StartWriter();
/// Waits until every save handed to the writer thread so far has ended, then delivers their results. It also runs
/// as the process ends normally.
void Flush();
/// From now until `HandOverSaves`, the saves in the background are gathered: the writer thread leaves them, and a
/// newer save of a file gathered takes its place without waiting. Each frame's step gathers the saves made in it, so
/// that a file that a step saves several times is written once, and the step never waits for the first of them to be
/// on the disk. Waiting for a save, or a flush, hands them over first.
void GatherSaves();
void HandOverSaves();
/// Logs the failures of the saves that the writer thread has ended, and gives their callers the results. Each frame's
/// step calls it at its start.
void DeliverSaves();

/// Renames a damaged file to NAME.damaged, and logs why, so that start-up can go on without it. A file damaged again is
/// kept as NAME.damaged.2, and so on up to `kMostDamagedCopies` copies, the last of which the newest then replaces.
void SetAside(const std::filesystem::path& file, std::string_view reason);
inline constexpr int kMostDamagedCopies = 3;
/// Removes the temporary files that saves cut short by a kill left in the profile, each NAME.tmp beside its NAME,
/// which nothing else would ever remove. Start-up calls it before anything is saved; gives how many went. The profile's
/// cache folder is left alone: the driver and the device clear up what they leave there themselves, and another
/// process of the app may be writing its own there now.
int RemoveLeftovers();
/// Removes a file or a folder with all in it; gives whether anything went.
bool Delete(const std::filesystem::path& path);

}  // namespace Files
}  // namespace Engine
