#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/hash128.h"
#include "engine/base/reflection.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::StorageServices {

/// Where a bundle lies in the store.
class BundleInfo {
public:
    std::string Name;
    /// The folders before the name.
    std::string Subpath;

    BundleInfo() = default;
    BundleInfo(std::string name, std::string subpath) : Name(std::move(name)), Subpath(std::move(subpath)) {}
    virtual ~BundleInfo() = default;
    static void Describe(Type<BundleInfo>& type);

    /// Every field counts, so a version and a plain record are never equal.
    virtual bool Equals(const BundleInfo& other) const;
    bool operator==(const BundleInfo& other) const { return Equals(other); }
    virtual std::size_t GetHashCode() const;

    std::string ToDebugStr(bool addFieldNames) const;
};

/// One version of a bundle.
class BundleVersion final : public BundleInfo {
public:
    /// 32 hexadecimal digits, or empty for none.
    std::string Hash;
    /// 0 is not checked.
    std::uint32_t CRC = 0;

    BundleVersion() = default;
    BundleVersion(std::string name, std::string subpath, std::string hash, std::uint32_t crc)
        : BundleInfo(std::move(name), std::move(subpath)), Hash(std::move(hash)), CRC(crc) {}
    static void Describe(Type<BundleVersion>& type);

    bool Equals(const BundleInfo& other) const override;
    std::size_t GetHashCode() const override;

    Hash128 GetHash128() const { return Hash128::Parse(Hash); }
    using BundleInfo::ToDebugStr;
    std::string ToDebugStr() const;
};

}  // namespace Zelk::ToolKit::StorageServices
