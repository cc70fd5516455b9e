#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets/catalogue.h"

namespace Engine {

/// What a bundle is opened from: its packed bytes, which it keeps while it is open, or a file that holds them.
using PackedBundle = std::variant<Bytes, std::filesystem::path>;

/// A zip of baked asset files, which may have been downloaded. Its name is the archive's comment. It holds only data:
/// its templates may use the engine's components, and those of the app that have been allowed.
class AssetBundle final : public Asset {
public:
    AssetBundle();
    ~AssetBundle() override;

    /// Throws `FormatError` if the bytes are no archive or a damaged one, or if `crc` is not 0 and not the CRC-32 of
    /// the bytes. `source` names the bundle in errors, and names it for good if the archive does not. It may be called
    /// on any thread, and checks every entry by unpacking it a piece at a time: an archive that says it holds too much
    /// is refused first. The files are unpacked again as they are read, each as a whole, so that an open bundle holds
    /// no more than its packed bytes, and none of those if it is opened from a file.
    static std::shared_ptr<AssetBundle> Open(PackedBundle packed, std::string_view source, std::uint32_t crc = 0);
    /// What the archive says that its files unpack to in all, without unpacking them: the most that may be loaded
    /// from it. It throws as `Open` does for an archive that is none or says that it holds too much.
    static std::uint64_t UnpackedSize(const PackedBundle& packed, std::string_view source);
    /// Logs why and gives none if the file is absent or no bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::uint32_t crc = 0);
    /// Those that are open, in name order.
    static std::vector<std::shared_ptr<AssetBundle>> AllLoaded();

    static void AllowComponent(const std::type_info& type);

    /// By path, or by the name after the last slash, whatever the case. None if it is absent or of another type.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view nameOrPath) {
        return std::static_pointer_cast<T>(LoadAsset(nameOrPath, typeid(T)));
    }
    std::shared_ptr<Asset> LoadAsset(std::string_view nameOrPath, const std::type_info& type);
    /// In the order of their paths.
    template <class T = Asset>
    std::vector<std::shared_ptr<T>> LoadAllAssets() {
        std::vector<std::shared_ptr<T>> assets;
        for (const auto& asset : LoadAllAssets(typeid(T))) assets.push_back(std::static_pointer_cast<T>(asset));
        return assets;
    }
    std::vector<std::shared_ptr<Asset>> LoadAllAssets(const std::type_info& type);

    /// The same two, ending later in the frame or in the next.
    template <class T = Asset>
    LoadHandle LoadAssetAsync(std::string_view nameOrPath) {
        return LoadAssetAsync(nameOrPath, typeid(T));
    }
    LoadHandle LoadAssetAsync(std::string_view nameOrPath, const std::type_info& type);
    LoadHandle LoadAllAssetsAsync(const std::type_info& type = typeid(Asset));

    bool Contains(std::string_view nameOrPath) const;
    /// The paths, in name order.
    std::vector<std::string> AssetNames() const;

    /// Closes it; nothing more can be loaded. With `unloadObjects` its templates are destroyed too, whoever holds them.
    void Unload(bool unloadObjects);
    bool IsLoaded() const { return archive_ != nullptr; }
    /// Its packed bytes, if it keeps them in memory.
    const Bytes* PackedBytes() const;
    /// Reads its files from then on from the file, which holds the bytes that it was opened from, and lets go of
    /// those; false, and it keeps them, if the file cannot be opened as an archive of the same entries.
    bool ReadFrom(const std::filesystem::path& file);
    /// Keeps it until the bundle is closed or gone: what accounts for the memory that the bundle holds.
    void HoldWhileOpen(std::shared_ptr<const void> hold) { hold_ = std::move(hold); }

private:
    class Archive;
    std::unique_ptr<Archive> archive_;
    std::shared_ptr<const void> hold_;
};

}  // namespace Engine
