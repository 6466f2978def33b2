#include "platform/posix/reasons.h"

#include "platform/reasons.h"
#include "platform/texts.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

using Row = ReasonRow<int>;

const Row rows[] = {
    {EACCES, reasons::access_denied},
    {EPERM, reasons::not_permitted},
    {EROFS, texts::read_only_file_system},
    {ENOSPC, reasons::no_space},
    {EDQUOT, reasons::quota_exceeded},
    {EFBIG, reasons::file_too_big},
    {EIO, reasons::input_output},
    {ENOENT, reasons::no_such_file_or_folder},
    {ENOTDIR, reasons::not_a_folder},
    {EISDIR, reasons::is_a_folder},
    {EEXIST, reasons::already_exists},
    {ENAMETOOLONG, reasons::name_too_long},
    {ELOOP, reasons::too_many_links},
    {EBUSY, reasons::file_busy},
    {ETXTBSY, reasons::file_busy},
    {EMFILE, reasons::too_many_open_files},
    {ENFILE, reasons::too_many_open_files},
    {ENOEXEC, reasons::not_a_program},
    {ENOSYS, reasons::not_implemented},
    {EOPNOTSUPP, reasons::not_supported}, // and ENOTSUP, the same number on Linux
    {EINVAL, reasons::invalid_argument},
    {EAGAIN, reasons::out_of_memory},
    {ENOMEM, reasons::out_of_memory},
    // A network folder (sshfs, NFS, SMB) whose connection or server went away: the fix is to
    // connect it again, whatever the system's word for the way it went.
    {ENOTCONN, texts::network_folder_lost},
    {ESTALE, texts::network_folder_lost},
    {EHOSTDOWN, texts::network_folder_lost},
    {EHOSTUNREACH, texts::network_folder_lost},
    {ENETDOWN, texts::network_folder_lost},
    {ENETUNREACH, texts::network_folder_lost},
    {ENETRESET, texts::network_folder_lost},
    {ETIMEDOUT, texts::network_folder_lost},
    {ECONNABORTED, texts::network_folder_lost},
    {ECONNRESET, texts::network_folder_lost},
    {ECONNREFUSED, texts::network_folder_lost},
    {EREMOTEIO, texts::network_folder_lost},
};

} // namespace

std::string Reason(int error) {
    if (const char* words = WordsFor(error, rows))
        return words;
    return texts::SystemError(error) + " (" + std::strerror(error) + ")";
}

} // namespace platform
