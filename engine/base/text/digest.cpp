/*
 * Makes MD5, SHA-256 and HMAC-SHA-256 digests through OpenSSL functions looked up at run time.
 * Text is viewed as bytes and handed to the byte versions; the plain hashes then share one helper,
 * while the keyed one makes its own call. Results are raw bytes, 16 for MD5 and 32 for the others,
 * and a refused call throws.
 */
#include "engine/base/text/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/system_library.h"

namespace Engine::Digest {
namespace {

/// The system's cryptography library, opened when a digest is first made: only signing requests to remote storage
/// makes one, and the library is several megabytes that a start would otherwise read before anything else.
struct Crypto {
    // The types are taken from OpenSSL's own declarations, so calls are checked against them;
    // decltype evaluates nothing and so needs no linking to the library.
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_MD_get_size) size = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&HMAC) hmac = nullptr;
};

const Crypto& Library() {
    return SystemLibrary::Functions<Crypto>(
        "libcrypto.so.3", "cryptography", [](const SystemLibrary& library, Crypto& found) {
            // The lookup succeeds only if all five functions are found.
            return library.Find(found.md5, "EVP_md5") && library.Find(found.sha256, "EVP_sha256") &&
                   library.Find(found.size, "EVP_MD_get_size") && library.Find(found.digest, "EVP_Digest") &&
                   library.Find(found.hmac, "HMAC");
        });
}

// A view, not a copy: the text must outlive it.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Require(bool succeeded) {
    if (!succeeded) throw NotSupportedError("The system's cryptography library refused to make a digest");
}

Bytes Hash(std::span<const std::uint8_t> bytes, const EVP_MD* algorithm) {
    const Crypto& crypto = Library();
    // The buffer gets its full size first, because EVP_Digest writes through a bare pointer and is
    // not told how much room there is.
    Bytes digest(crypto.size(algorithm));
    Require(crypto.digest(bytes.data(), bytes.size(), digest.data(), nullptr, algorithm, nullptr) == 1);
    return digest;
}

}  // namespace

Bytes Md5(std::span<const std::uint8_t> bytes) { return Hash(bytes, Library().md5()); }
Bytes Md5(std::string_view text) { return Md5(BytesOf(text)); }
Bytes Sha256(std::span<const std::uint8_t> bytes) { return Hash(bytes, Library().sha256()); }
Bytes Sha256(std::string_view text) { return Sha256(BytesOf(text)); }

Bytes HmacSha256(std::span<const std::uint8_t> key, std::string_view message) {
    const Crypto& crypto = Library();
    Bytes digest(crypto.size(crypto.sha256()));
    const void* keyBytes = key.empty() ? "" : static_cast<const void*>(key.data());  // a null key would be refused
    // HMAC returns a null pointer on failure, which becomes false here. It takes the key's length
    // as an int, hence the cast.
    Require(crypto.hmac(crypto.sha256(), keyBytes, static_cast<int>(key.size()), BytesOf(message).data(),
                        message.size(), digest.data(), nullptr));
    return digest;
}

Bytes HmacSha256(std::string_view key, std::string_view message) { return HmacSha256(BytesOf(key), message); }

}  // namespace Engine::Digest
