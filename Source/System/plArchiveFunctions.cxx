// The functions of libarchive that the program calls, each opening the
// library on first use (see plDelayLoad).
#include "System/plDelayLoad.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>

// Defines libarchive's functions under the library's own names, so that ordinary calls, such as
// those in plArchiveWrite, land here and go on with their arguments unchanged. PL_FORWARD adds the
// library's file name and leaves the rest to PL_DELAY_FORWARD, which must also supply the return,
// since the bodies have none. The order of calls is the caller's to keep; plArchiveWrite sets
// filter, format and padding, opens, writes a header and data per file, then closes and frees.
// Parameter types must match the header's, or C++ makes a separate overload that callers do not
// reach.
#define PL_FORWARD(name, ...)                                                 \
  PL_DELAY_FORWARD("libarchive.so.13", name, __VA_ARGS__)

// Entries.

struct archive_entry* archive_entry_clear(struct archive_entry* e)
{
  // plArchiveWrite describes file after file in one entry, so it clears it first; a field that the
  // next file does not set would otherwise carry over.
  PL_FORWARD(archive_entry_clear, e);
}
void archive_entry_copy_gname(struct archive_entry* e, const char* n)
{
  PL_FORWARD(archive_entry_copy_gname, e, n);
}
void archive_entry_copy_pathname(struct archive_entry* e, const char* p)
{
  PL_FORWARD(archive_entry_copy_pathname, e, p);
}
// The source path is where the file lies on disk, the pathname its name in the archive. In
// plArchiveWrite, path "/tmp/stage/usr/bin" with skip 11 and prefix "./" gives the pathname
// "./usr/bin", while the source path stays whole.
void archive_entry_copy_sourcepath(struct archive_entry* e, const char* p)
{
  PL_FORWARD(archive_entry_copy_sourcepath, e, p);
}
void archive_entry_copy_uname(struct archive_entry* e, const char* n)
{
  PL_FORWARD(archive_entry_copy_uname, e, n);
}
__LA_MODE_T archive_entry_filetype(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_filetype, e);
}
void archive_entry_free(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_free, e);
}
la_int64_t archive_entry_gid(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_gid, e);
}
const char* archive_entry_gname(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_gname, e);
}
const char* archive_entry_hardlink(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_hardlink, e);
}
time_t archive_entry_mtime(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_mtime, e);
}
struct archive_entry* archive_entry_new(void)
{
  // With no arguments the expansion ends in a comma after the name, so PL_DELAY_FORWARD has to
  // accept an empty list.
  PL_FORWARD(archive_entry_new);
}
unsigned int archive_entry_nlink(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_nlink, e);
}
const char* archive_entry_pathname(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_pathname, e);
}
dev_t archive_entry_rdevmajor(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_rdevmajor, e);
}
dev_t archive_entry_rdevminor(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_rdevminor, e);
}
// To replace the owner, call this after archive_read_disk_entry_from_file, which fills in the ids
// found on disk.
void archive_entry_set_gid(struct archive_entry* e, la_int64_t g)
{
  PL_FORWARD(archive_entry_set_gid, e, g);
}
void archive_entry_set_uid(struct archive_entry* e, la_int64_t u)
{
  PL_FORWARD(archive_entry_set_uid, e, u);
}
la_int64_t archive_entry_size(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_size, e);
}
const char* archive_entry_strmode(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_strmode, e);
}
const char* archive_entry_symlink(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_symlink, e);
}
la_int64_t archive_entry_uid(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_uid, e);
}
const char* archive_entry_uname(struct archive_entry* e)
{
  PL_FORWARD(archive_entry_uname, e);
}

// Archives.

const char* archive_error_string(struct archive* a)
{
  // The result can be null when no error text is set, so it must be tested before a std::string is
  // made from it, as ErrorOf does.
  PL_FORWARD(archive_error_string, a);
}

// Reading.

int archive_read_data_block(struct archive* a, const void** buff,
                            size_t* size, la_int64_t* offset)
{
  PL_FORWARD(archive_read_data_block, a, buff, size, offset);
}
int archive_read_data_skip(struct archive* a)
{
  PL_FORWARD(archive_read_data_skip, a);
}
// plArchiveWrite passes the open descriptor and its fstat result for a regular file, so that
// attributes and data come from the same file; for other types fd is -1 and st comes from lstat.
int archive_read_disk_entry_from_file(struct archive* a,
                                      struct archive_entry* e, int fd,
                                      const struct stat* st)
{
  PL_FORWARD(archive_read_disk_entry_from_file, a, e, fd, st);
}
struct archive* archive_read_disk_new(void)
{
  PL_FORWARD(archive_read_disk_new);
}
// The flags can differ from file to file, so plArchiveWrite sets them before each entry is read.
// With 8 blocks of 512 bytes, a file of 3000 bytes is dense and skips the search for holes; one of
// 1000000 bytes does not.
int archive_read_disk_set_behavior(struct archive* a, int flags)
{
  PL_FORWARD(archive_read_disk_set_behavior, a, flags);
}
int archive_read_disk_set_standard_lookup(struct archive* a)
{
  PL_FORWARD(archive_read_disk_set_standard_lookup, a);
}
// Frees disk readers too: plArchiveWrite passes it what archive_read_disk_new returned.
int archive_read_free(struct archive* a)
{
  PL_FORWARD(archive_read_free, a);
}
struct archive* archive_read_new(void)
{
  PL_FORWARD(archive_read_new);
}
int archive_read_next_header(struct archive* a, struct archive_entry** e)
{
  PL_FORWARD(archive_read_next_header, a, e);
}
int archive_read_open(struct archive* a, void* client,
                      archive_open_callback* opener,
                      archive_read_callback* reader,
                      archive_close_callback* closer)
{
  PL_FORWARD(archive_read_open, a, client, opener, reader, closer);
}
int archive_read_open_fd(struct archive* a, int fd, size_t block_size)
{
  PL_FORWARD(archive_read_open_fd, a, fd, block_size);
}
int archive_read_support_filter_all(struct archive* a)
{
  PL_FORWARD(archive_read_support_filter_all, a);
}
int archive_read_support_format_all(struct archive* a)
{
  PL_FORWARD(archive_read_support_format_all, a);
}

// Writing.

int archive_write_add_filter_bzip2(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_bzip2, a);
}
int archive_write_add_filter_compress(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_compress, a);
}
int archive_write_add_filter_gzip(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_gzip, a);
}
int archive_write_add_filter_lzma(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_lzma, a);
}
// plArchiveWrite takes this filter for Gzip as well as for no compression, because its write
// callback compresses the bytes; a gzip filter here would compress them twice.
int archive_write_add_filter_none(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_none, a);
}
int archive_write_add_filter_xz(struct archive* a)
{
  PL_FORWARD(archive_write_add_filter_xz, a);
}
// The result is signed, as a failure is negative; plArchiveWrite takes any count below the size it
// passed as an error.
la_ssize_t archive_write_data(struct archive* a, const void* buff,
                              size_t size)
{
  PL_FORWARD(archive_write_data, a, buff, size);
}
la_ssize_t archive_write_data_block(struct archive* a, const void* buff,
                                    size_t size, la_int64_t offset)
{
  PL_FORWARD(archive_write_data_block, a, buff, size, offset);
}
// Closing still sends bytes through the write callback, so the callback's object must be alive.
// Calling it before archive_write_free lets the caller see a failure of those last writes.
int archive_write_close(struct archive* a)
{
  PL_FORWARD(archive_write_close, a);
}
struct archive* archive_write_disk_new(void)
{
  PL_FORWARD(archive_write_disk_new);
}
int archive_write_disk_set_options(struct archive* a, int flags)
{
  PL_FORWARD(archive_write_disk_set_options, a, flags);
}
int archive_write_finish_entry(struct archive* a)
{
  PL_FORWARD(archive_write_finish_entry, a);
}
int archive_write_free(struct archive* a)
{
  PL_FORWARD(archive_write_free, a);
}
int archive_write_header(struct archive* a, struct archive_entry* e)
{
  PL_FORWARD(archive_write_header, a, e);
}
struct archive* archive_write_new(void)
{
  PL_FORWARD(archive_write_new);
}
// client_data comes back as the second argument of each callback; plArchiveWrite passes itself
// there and no opener.
int archive_write_open(struct archive* a, void* client_data,
                       archive_open_callback* open,
                       archive_write_callback* write,
                       archive_close_callback* close)
{
  PL_FORWARD(archive_write_open, a, client_data, open, write, close);
}
// The last block is rounded up to a multiple of bytes: 3000 bytes become 3072 with 512, and stay
// 3000 with 1.
int archive_write_set_bytes_in_last_block(struct archive* a, int bytes)
{
  PL_FORWARD(archive_write_set_bytes_in_last_block, a, bytes);
}
int archive_write_set_format_gnutar(struct archive* a)
{
  PL_FORWARD(archive_write_set_format_gnutar, a);
}
int archive_write_set_format_pax_restricted(struct archive* a)
{
  PL_FORWARD(archive_write_set_format_pax_restricted, a);
}
int archive_write_set_format_zip(struct archive* a)
{
  PL_FORWARD(archive_write_set_format_zip, a);
}
