#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "chartfile/textfile/errors.h"

// Names, checks and error texts for the file messages.
namespace chartfile {

// The name made absolute against the current directory, without following links; "." parts and
// doubled slashes are dropped: "./SaveChart.txt" in /home/u -> "/home/u/SaveChart.txt".
std::string fullPath(const std::string& name);

// The system's description of an error number without trailing blanks, controls and full stops.
std::string osErrorText(int error);

// What the file messages say of an error: the system's description, but in plain words for a file
// another program holds (its lock, or a lease, the only ways a regular file gives EWOULDBLOCK).
std::string fileErrorText(int error);

// The error for a name that is not a regular file: only those hold chart data, anything else
// (a directory, a FIFO, a device) could block or never end.
int notRegularFileError(mode_t mode);

// How long a file held by another program is waited for.
constexpr std::chrono::milliseconds lockWait{2000};

// Checks an opened chart data file and takes the flock `operation` (LOCK_SH or LOCK_EX) on it,
// waiting up to lockWait while another holds it: 0, with its status in `st`, or the error number
// that stops its use (EWOULDBLOCK once the wait is over, ECANCELED as soon as `stop` is asked or
// `keepWaiting`, asked at every pause of the wait, says no).
// The name may have been replaced by something else between a look at it and the open.
int lockRegularFile(int fd, int operation, struct stat& st, std::stop_token stop = {},
                    const std::function<bool()>& keepWaiting = {});

// Whether `name` still names the file `st` describes (a save that was waited for may have put a
// new file in its place).
bool stillNamed(const std::string& name, const struct stat& st);

// "Cannot create file "<full path>". <fileErrorText>"
EFCreateError createError(const std::string& name, int error);

// "Cannot open file "<full path>". <fileErrorText>"
EFOpenError openError(const std::string& name, int error);

}  // namespace chartfile
