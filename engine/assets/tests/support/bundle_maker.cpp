/*
 * Makes zip archives for tests and the checksums that go with them. One way has libzip write the
 * entries to a file in the profile folder and reads that back; the other deflates zeros a chunk at
 * a time and writes the zip records by hand, so that a huge entry is never held unpacked. Both put
 * the bundle's name in the archive comment.
 */
#include "engine/assets/tests/support/bundle_maker.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/files.h"

namespace Engine {

std::string MakeBundle(std::string_view name, const std::map<std::string, std::string>& files) {
    const std::filesystem::path file = Files::ProfileFolder() / "made-bundle.zip";
    std::filesystem::create_directories(file.parent_path());
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!zip) throw IoError("Cannot make " + file.string());
    zip_set_archive_comment(zip, name.data(), static_cast<zip_uint16_t>(name.size()));
    for (const auto& [path, content] : files) {
        // With 0 as its last argument libzip neither copies nor frees the buffer, and reads it in
        // zip_close, so the map must stay unchanged until then.
        zip_file_add(zip, path.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    const std::string bytes = Files::ReadText(file).value();
    Files::Delete(file);
    return bytes;
}

namespace {

// Little-endian, as zip wants its numbers: 20 in 2 bytes becomes 14 00 in hex. At most 4 bytes, or
// the shift would pass the width of the value.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int index = 0; index < bytes; ++index) out.push_back(static_cast<char>((value >> (8 * index)) & 0xFF));
}

}  // namespace

std::string MakeBundleOfZeros(std::string_view name, std::uint64_t unpackedBytes) {
    const std::string entry = "zeros.bytes";
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::string packed;
    z_stream stream{};
    // Negative window bits give raw deflate without the zlib header and trailer, which is what a
    // zip entry holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::uint32_t crc = 0;
    std::vector<Bytef> out(1 << 16);
    // The test for the end is at the bottom, so that even 0 bytes get one pass with Z_FINISH,
    // which ends the stream.
    for (std::uint64_t left = unpackedBytes;;) {
        const std::uint64_t chunk = std::min<std::uint64_t>(left, zeros.size());
        crc = static_cast<std::uint32_t>(crc32_z(crc, zeros.data(), chunk));
        left -= chunk;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(chunk);
        int result = Z_OK;
        // A full output buffer may mean that more is waiting. After the last chunk this goes on
        // until deflate reports the end of the stream.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0 || (left == 0 && result != Z_STREAM_END));
        if (left == 0) break;
    }
    deflateEnd(&stream);

    // The local and the central record share most fields: 30 bytes for the first, 46 for the
    // second, then the entry's name. Sizes are 32 bits wide, so unpackedBytes must stay under 4
    // GiB.
    const auto header = [&](std::uint32_t signature, bool central) {
        std::string bytes;
        Put(bytes, signature, 4);
        if (central) Put(bytes, 20, 2);  // made by
        Put(bytes, 20, 2);               // needed
        Put(bytes, 0, 2);                // flags
        Put(bytes, 8, 2);                // deflated
        Put(bytes, 0, 4);                // time and date
        Put(bytes, crc, 4);
        Put(bytes, static_cast<std::uint32_t>(packed.size()), 4);
        Put(bytes, static_cast<std::uint32_t>(unpackedBytes), 4);
        Put(bytes, static_cast<std::uint32_t>(entry.size()), 2);
        Put(bytes, 0, 2);  // extra
        if (central) {
            Put(bytes, 0, 2);  // comment
            Put(bytes, 0, 2);  // disk
            Put(bytes, 0, 2);  // internal attributes
            Put(bytes, 0, 4);  // external attributes
            Put(bytes, 0, 4);  // where the local header is
        }
        return bytes + entry;
    };
    std::string zip = header(0x04034b50, false) + packed;
    const std::string central = header(0x02014b50, true);
    const auto centralAt = static_cast<std::uint32_t>(zip.size());
    zip += central;
    // The end record: two disk numbers, the entry count twice, the size and place of the central
    // directory, and the length of the name that follows.
    Put(zip, 0x06054b50, 4);
    Put(zip, 0, 2);
    Put(zip, 0, 2);
    Put(zip, 1, 2);
    Put(zip, 1, 2);
    Put(zip, static_cast<std::uint32_t>(central.size()), 4);
    Put(zip, centralAt, 4);
    Put(zip, static_cast<std::uint32_t>(name.size()), 2);
    return zip + std::string(name);
}

std::uint32_t BundleCrc(std::string_view bundle) {
    return crc32_z(0, reinterpret_cast<const Bytef*>(bundle.data()), bundle.size());
}

}  // namespace Engine
