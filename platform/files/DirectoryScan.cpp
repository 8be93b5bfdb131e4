/*
 * Lists the regular files of one folder, on request only those the user may read. scanRegularFiles
 * opens the folder once, and type and access checks go through that descriptor with bare entry
 * names. The plain listing decodes names as readdir delivers them. The readable one first gathers
 * the raw names, then checks them, on several threads for a large folder, and decodes those that
 * passed. Both keep the directory's order.
 */
#include "platform/files/DirectoryScan.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

enum class Readability { Any, ReadableOnly };

// One access check is a path lookup in the kernel (about 2 us); a folder of 100,000 pictures
// would spend most of its listing there, so large folders spread the checks over a few threads.
constexpr size_t kParallelCheckThreshold = 4096;
constexpr unsigned kMaxCheckThreads = 8;

// Hidden names such as ".a" or "..b" do not match and stay in the listing.
bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isRegularFile(int folderFd, const dirent &entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    // Some file systems leave the type unknown, and only then is a stat call spent. Links are not
    // followed, so a link to a regular file is left out here just as its DT_LNK type leaves it out
    // above.
    struct stat status = {};
    return ::fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(status.st_mode);
}

// Without a copy of the bytes: a large folder decodes 100,000 names.
QString decodedName(const char *name)
{
    // The array only borrows the characters, which is enough because decodeName returns a string
    // of its own.
    return QFile::decodeName(QByteArray::fromRawData(name, int(std::strlen(name))));
}

void appendRegularNames(int folderFd, DIR *dir, QStringList *names)
{
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name) && isRegularFile(folderFd, *entry))
            names->append(decodedName(entry->d_name));
    }
}

std::vector<std::string> regularEntries(int folderFd, DIR *dir)
{
    // The names are copied because readdir may overwrite its entry on the next call, while the
    // access checks run after the loop.
    std::vector<std::string> entries;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name) && isRegularFile(folderFd, *entry))
            entries.emplace_back(entry->d_name);
    }
    return entries;
}

// Each call writes only the flags from begin up to end, so threads with separate ranges need no
// lock.
void checkReadable(int folderFd, const std::vector<std::string> &entries, size_t begin, size_t end,
                   std::vector<char> *readable)
{
    for (size_t i = begin; i < end; ++i)
        (*readable)[i] = ::faccessat(folderFd, entries[i].c_str(), R_OK, 0) == 0;
}

std::vector<char> readableFlags(int folderFd, const std::vector<std::string> &entries)
{
    // The flags are char because vector<bool> packs several into one byte, and threads writing
    // neighbouring flags would then race.
    std::vector<char> readable(entries.size(), 0);
    // hardware_concurrency may answer 0, which the clamp raises to 1.
    const unsigned threadCount = entries.size() < kParallelCheckThreshold
        ? 1
        : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxCheckThreads);
    // Rounded up so that the chunks cover every entry: 10,001 entries on 8 threads give chunks of
    // 1,251, and the last one holds the remaining 1,244.
    const size_t chunk = (entries.size() + threadCount - 1) / threadCount;
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threadCount; ++t) {
        const size_t begin = std::min(entries.size(), t * chunk);
        const size_t end = std::min(entries.size(), begin + chunk);
        helpers.emplace_back(checkReadable, folderFd, std::cref(entries), begin, end, &readable);
    }
    // The calling thread checks the first chunk itself, so a small folder starts no helper.
    checkReadable(folderFd, entries, 0, std::min(entries.size(), chunk), &readable);
    // The helpers work on entries and readable by reference, so they must end before this function
    // returns.
    for (std::thread &helper : helpers)
        helper.join();
    return readable;
}

QStringList scanRegularFiles(const QString &folder, Readability readability)
{
    QStringList names;
    const int folderFd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return names;
    // On success the stream owns folderFd and closedir closes it, so the stream has to stay open
    // until the access checks are done. Only a failed fdopendir leaves the descriptor to be closed
    // by hand.
    DIR *dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return names;
    }
    if (readability == Readability::Any) {
        appendRegularNames(folderFd, dir, &names);
        ::closedir(dir);
        return names;
    }
    const std::vector<std::string> entries = regularEntries(folderFd, dir);
    const std::vector<char> readable = readableFlags(folderFd, entries);
    names.reserve(int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (readable[i])
            names.append(decodedName(entries[i].c_str()));
    }
    ::closedir(dir);
    return names;
}

} // namespace

QStringList regularFileNames(const QString &folder)
{
    return scanRegularFiles(folder, Readability::Any);
}

QStringList readableRegularFiles(const QString &folder)
{
    return scanRegularFiles(folder, Readability::ReadableOnly);
}

} // namespace platform
