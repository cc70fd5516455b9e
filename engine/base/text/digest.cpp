#include "engine/base/text/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/base/error.h"
#include "engine/base/files.h"

namespace Engine::Digest {
namespace {

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Require(bool succeeded) {
    if (!succeeded) throw NotSupportedError("The system's cryptography library refused to make a digest");
}

Bytes Hash(std::span<const std::uint8_t> bytes, const EVP_MD* algorithm) {
    Bytes digest(EVP_MD_get_size(algorithm));
    Require(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, algorithm, nullptr) == 1);
    return digest;
}

}  // namespace

Bytes Md5(std::span<const std::uint8_t> bytes) { return Hash(bytes, EVP_md5()); }
Bytes Md5(std::string_view text) { return Md5(BytesOf(text)); }
Bytes Sha256(std::span<const std::uint8_t> bytes) { return Hash(bytes, EVP_sha256()); }
Bytes Sha256(std::string_view text) { return Sha256(BytesOf(text)); }

Bytes HmacSha256(std::span<const std::uint8_t> key, std::string_view message) {
    Bytes digest(EVP_MD_get_size(EVP_sha256()));
    const void* keyBytes = key.empty() ? "" : static_cast<const void*>(key.data());  // a null key would be refused
    Require(HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), BytesOf(message).data(), message.size(),
                 digest.data(), nullptr));
    return digest;
}

Bytes HmacSha256(std::string_view key, std::string_view message) { return HmacSha256(BytesOf(key), message); }

}  // namespace Engine::Digest
