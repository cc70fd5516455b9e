#include "toolkit/storage/remote/bundle_info.h"

#include <functional>

namespace Zelk::ToolKit::StorageServices {
namespace {

/// Mixes a field's hash into those before it, so that equal fields in other places give another code.
void Combine(std::size_t& seed, std::size_t hash) { seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

void BundleInfo::Describe(Type<BundleInfo>& type) {
    type.Field("name", &BundleInfo::Name).Field("subpath", &BundleInfo::Subpath);
}

bool BundleInfo::Equals(const BundleInfo& other) const {
    return typeid(other) == typeid(BundleInfo) && Name == other.Name && Subpath == other.Subpath;
}

std::size_t BundleInfo::GetHashCode() const {
    std::size_t seed = 0;
    Combine(seed, std::hash<std::string>()(Name));
    Combine(seed, std::hash<std::string>()(Subpath));
    return seed;
}

std::string BundleInfo::ToDebugStr(bool addFieldNames) const {
    if (!addFieldNames) return Name + " " + Subpath;
    return "Name: " + Quoted(Name) + " Subpath: " + Quoted(Subpath);
}

void BundleVersion::Describe(Type<BundleVersion>& type) {
    type.Base<BundleInfo>().Field("hash", &BundleVersion::Hash).Field("crc", &BundleVersion::CRC);
}

bool BundleVersion::Equals(const BundleInfo& other) const {
    const auto* version = dynamic_cast<const BundleVersion*>(&other);
    return version && Name == version->Name && Subpath == version->Subpath && Hash == version->Hash &&
           CRC == version->CRC;
}

std::size_t BundleVersion::GetHashCode() const {
    std::size_t seed = BundleInfo::GetHashCode();
    Combine(seed, std::hash<std::string>()(Hash));
    Combine(seed, std::hash<std::uint32_t>()(CRC));
    return seed;
}

std::string BundleVersion::ToDebugStr() const {
    return Quoted(Name) + " " + Quoted(Subpath) + " " + Quoted(Hash) + " " + Quoted(std::to_string(CRC));
}

}  // namespace Zelk::ToolKit::StorageServices
