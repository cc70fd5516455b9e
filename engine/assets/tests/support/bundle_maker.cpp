#include "engine/assets/tests/support/bundle_maker.h"

#include <zip.h>
#include <zlib.h>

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
        zip_file_add(zip, path.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    const std::string bytes = Files::ReadText(file).value();
    Files::Delete(file);
    return bytes;
}

std::uint32_t BundleCrc(std::string_view bundle) {
    return crc32_z(0, reinterpret_cast<const Bytef*>(bundle.data()), bundle.size());
}

}  // namespace Engine
