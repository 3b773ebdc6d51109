#include "engine/assets/detail/zip_reader.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/assets/bundle_error.h"
#include "engine/assets/detail/zip_directory.h"

namespace engine::assets::detail {
namespace {

[[noreturn]] void Fail(const std::string& label, const std::string& what) { throw BundleError(label + ": " + what); }

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The most a read asks for beyond what an entry has already given.
constexpr std::size_t kStep = std::size_t{1} << 16;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::ZipReader(zip* archive, std::string bytes, std::string label)
    : archive_(archive), bytes_(std::move(bytes)), label_(std::move(label)) {}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) zip_discard(archive_);
}

std::unique_ptr<ZipReader> ZipReader::OpenFile(const std::filesystem::path& path, const std::string& label) {
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) Fail(label, "not a readable archive (" + ZipErrorText(code) + ")");
    std::unique_ptr<ZipReader> reader(new ZipReader(archive, {}, label));
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    reader->folder_ = (error ? path : absolute).parent_path().string();
    std::ifstream file(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, file.tellg()));
    reader->List([&](std::uint64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(bytes.data(), static_cast<std::streamsize>(length));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
        return bytes;
    }, size);
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenBytes(std::string bytes, const std::string& label) {
    // The reader owns the bytes before libzip sees them, so their address stays put.
    std::unique_ptr<ZipReader> reader(new ZipReader(nullptr, std::move(bytes), label));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(reader->bytes_.data(), reader->bytes_.size(), 0, &error);
    if (source != nullptr) {
        reader->archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (reader->archive_ == nullptr) zip_source_free(source);
    }
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (reader->archive_ == nullptr) Fail(label, "not a readable archive (" + reason + ")");
    const std::string& held = reader->bytes_;
    reader->List([&](std::uint64_t offset, std::size_t length) {
        return offset >= held.size() ? std::string() : held.substr(static_cast<std::size_t>(offset), length);
    }, held.size());
    return reader;
}

void ZipReader::List(const std::function<std::string(std::uint64_t, std::size_t)>& read, std::uint64_t size) {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0) Fail(label_, "unreadable directory");
    if (static_cast<std::uint64_t>(count) > kMaxEntries) {
        Fail(label_, std::to_string(count) + " entries, over the cap of " + std::to_string(kMaxEntries));
    }
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC)) {
            Fail(label_, "unreadable entry " + std::to_string(i));
        }
        entries_.push_back({stat.name, stat.size, stat.crc});
    }
    // libzip ends a name at its first NUL byte, which would hide the rest of a stored name.
    std::vector<std::string> raw;
    try {
        raw = RawEntryNames(read, size);
    } catch (const std::exception& e) {
        Fail(label_, e.what());
    }
    if (raw.size() != entries_.size()) Fail(label_, "zip directory: the entry count does not match");
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != entries_[i].name) Fail(label_, "entry name \"" + entries_[i].name + "\" holds a NUL byte or does not match");
    }
}

std::string ZipReader::Read(std::size_t index) const {
    const ZipEntry& entry = entries_.at(index);
    // Whatever is wrong with an entry's bytes, it is one error: the entry is damaged, with why,
    // the bundle file and the folder it lies in.
    const auto damaged = [&](const std::string& why) {
        std::string text = label_ + ": entry " + entry.name + " is damaged: " + why;
        if (!folder_.empty()) text += " (the bundle file " + label_ + " in " + folder_ + ")";
        return BundleError(text);
    };
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, index, 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive_));
        // A bundle is never encrypted: libzip asks for a password when a damaged flag says so.
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD)
            throw damaged("its header marks it encrypted");
        if (code == ZIP_ER_COMPNOTSUPP) throw damaged("its header names an unknown compression method");
        throw damaged(std::string("its header cannot be read (") + zip_strerror(archive_) + ")");
    }
    // Reads go straight into the result, one byte past the declared size being asked for to tell
    // an entry that yields more; the buffer grows with what comes out, so a size that lies costs
    // no memory up front.
    std::string bytes;
    std::size_t filled = 0;
    while (true) {
        const std::uint64_t wanted = entry.size + 1 - filled;
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, std::max<std::size_t>(kStep, filled)));
        bytes.resize(filled + room);
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + filled, room);
        if (got < 0) {
            if (zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC) throw damaged("its bytes do not match their CRC-32");
            throw damaged(std::string("its bytes cannot be read (") + zip_file_strerror(file.get()) + ")");
        }
        // Nothing more: the entry has ended (libzip fills a read unless its data ends).
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled > entry.size) throw damaged("it yields more bytes than the " + std::to_string(entry.size) + " it declares");
    }
    bytes.resize(filled);
    if (bytes.size() != entry.size) {
        throw damaged("it yields " + std::to_string(bytes.size()) + " of the " + std::to_string(entry.size) + " bytes it declares");
    }
    const auto crc = static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    if (crc != entry.crc) throw damaged("its bytes do not match their CRC-32");
    return bytes;
}

}  // namespace engine::assets::detail
