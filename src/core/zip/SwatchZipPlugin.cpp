// The plugin behind SwatchZip: the only code of the program that links libzip.
#include "core/SwatchZip.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The entry points return int and SwatchZip casts it back to Result, so the values are taken from
// the enum itself.
constexpr int Done = int(SwatchZip::Result::Done);
constexpr int NotAnArchive = int(SwatchZip::Result::NotAnArchive);
constexpr int MissingEntry = int(SwatchZip::Result::MissingEntry);
constexpr int TooLarge = int(SwatchZip::Result::TooLarge);

// Cuts a text that does not fit and still ends it with a zero; a null text becomes an empty one.
void describe(char *detail, std::size_t capacity, const char *text)
{
    if (detail && capacity > 0)
        std::snprintf(detail, capacity, "%s", text ? text : "");
}

// Closes what libzip opened however a call ends.
struct Archive
{
    // Owned while not null. zip_discard drops unsaved changes, so a handle that zip_close has
    // already freed must be set to null.
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

// Declared after the Archive it reads from, so it is destroyed first and the file closes before
// its archive.
struct Entry
{
    zip_file_t *file = nullptr;
    ~Entry()
    {
        if (file)
            zip_fclose(file);
    }
};

// Gives back one reference to a source, not necessarily the last.
struct Source
{
    zip_source_t *source = nullptr;
    ~Source()
    {
        if (source)
            zip_source_free(source);
    }
};

} // namespace

// Builds the archive in a memory source, lets zip_close compress and write it there, then opens
// the same source again and copies the bytes out. Every failure here returns NotAnArchive, with
// the text in detail.
extern "C" Q_DECL_EXPORT int tinzel_zip_pack_v1(const QByteArray &entryName,
                                                const QByteArray &content, QByteArray *archive,
                                                char *detail, std::size_t detailCapacity)
{
    zip_error_t error;
    zip_error_init(&error);
    // The archive is built in memory; the source is kept to read the result back.
    Source buffer {zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer.source) {
        describe(detail, detailCapacity, zip_error_strerror(&error));
        zip_error_fini(&error);
        return NotAnArchive;
    }
    // Makes a second reference: the archive takes one and gives it up when closed or discarded,
    // while buffer holds the other. Without it the finished bytes would be gone after zip_close.
    zip_source_keep(buffer.source);
    Archive out {zip_open_from_source(buffer.source, ZIP_TRUNCATE, &error)};
    if (!out.zip) {
        zip_source_free(buffer.source); // the reference zip_open_from_source did not take
        describe(detail, detailCapacity, zip_error_strerror(&error));
        zip_error_fini(&error);
        return NotAnArchive;
    }
    zip_error_fini(&error);
    // The last argument, 0, leaves the bytes with the caller. They are not copied, so content must
    // stay unchanged until zip_close has read them.
    zip_source_t *file = zip_source_buffer(out.zip, content.constData(), content.size(), 0);
    const zip_int64_t index = file
        ? zip_file_add(out.zip, entryName.constData(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
        : -1;
    if (index < 0) {
        // zip_file_add takes the source over only when it succeeds.
        if (file)
            zip_source_free(file);
        describe(detail, detailCapacity, zip_strerror(out.zip));
        return NotAnArchive;
    }
    zip_set_file_compression(out.zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    // Compression and writing happen here, so errors in them show up only now. On failure the
    // handle stays open and the destructor of out discards it.
    if (zip_close(out.zip) != 0) {
        describe(detail, detailCapacity, zip_strerror(out.zip));
        return NotAnArchive;
    }
    // zip_close has freed the handle; a discard on top would free it twice.
    out.zip = nullptr;

    zip_stat_t stat;
    if (zip_source_stat(buffer.source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || zip_source_open(buffer.source) != 0) {
        describe(detail, detailCapacity, "the archive could not be read back");
        return NotAnArchive;
    }
    archive->resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(buffer.source, archive->data(), stat.size);
    zip_source_close(buffer.source);
    // Catches a short read as well as the -1 of a failed one.
    if (read != zip_int64_t(stat.size)) {
        archive->clear();
        describe(detail, detailCapacity, "the archive could not be read back");
        return NotAnArchive;
    }
    return Done;
}

// Opens the archive, finds the entry, holds its declared size against maxBytes and only then
// inflates it. The archive bytes are read in place, so they must stay unchanged until the call
// ends.
extern "C" Q_DECL_EXPORT int tinzel_zip_unpack_v1(const QByteArray &archive,
                                                  const QByteArray &entryName, qint64 maxBytes,
                                                  QByteArray *content, qint64 *declaredBytes,
                                                  char *detail, std::size_t detailCapacity)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source
        = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive can already fail here.
    // Once open, the archive owns source; after a failure it is still ours to free.
    Archive in {source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)
                       : nullptr};
    if (!in.zip) {
        if (source)
            zip_source_free(source);
        describe(detail, detailCapacity, zip_error_strerror(&error));
        zip_error_fini(&error);
        return NotAnArchive;
    }
    zip_error_fini(&error);

    // Upper and lower case are treated alike: asking for a.json also finds A.JSON.
    const zip_int64_t index = zip_name_locate(in.zip, entryName.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return MissingEntry;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(in.zip, zip_uint64_t(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE)) {
        describe(detail, detailCapacity, zip_strerror(in.zip));
        return NotAnArchive;
    }
    // Judged by what the archive declares, before a byte is inflated.
    if (stat.size > zip_uint64_t(maxBytes)) {
        *declaredBytes = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(INT64_MAX)));
        // With maxBytes 4096, an entry declaring 5000 ends here and reports 5000; one declaring
        // exactly 4096 goes on.
        return TooLarge;
    }
    *declaredBytes = qint64(stat.size);
    Entry entry {zip_fopen_index(in.zip, zip_uint64_t(index), 0)};
    if (!entry.file) {
        describe(detail, detailCapacity, zip_strerror(in.zip));
        return NotAnArchive;
    }
    content->resize(qsizetype(stat.size));
    const zip_int64_t read = zip_fread(entry.file, content->data(), stat.size);
    // One more read ends the entry, where libzip checks its length and checksum.
    char extra = 0;
    // The extra read returns 0 at a proper end, 1 when the data run past the declared size and -1
    // on an error such as a wrong checksum. Only 0 is accepted.
    if (read != zip_int64_t(stat.size) || zip_fread(entry.file, &extra, 1) != 0) {
        describe(detail, detailCapacity, zip_file_strerror(entry.file));
        content->clear();
        return NotAnArchive;
    }
    return Done;
}
