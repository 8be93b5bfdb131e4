#pragma once

#include <QString>

namespace platform {

// A 4-byte file beside the instance lock in the user's runtime folder that publishes the native
// handle of the running instance's main window to later launches. Nothing another user can
// create or open is involved: the folder is this user's alone, and a reader believes only a file
// that this user made as the writer makes it.
class HandleFile
{
public:
    explicit HandleFile(const QString &name);

    // The handle the file holds; 0 when there is no file or it is not one to trust (a link,
    // not a regular file, another owner, open to group or others, not exactly 4 bytes).
    quint32 read() const;
    // Replaces the file as a whole: written under a temporary name with mode 0600, then
    // renamed over it, so a reader sees the old handle or the new one, never a part.
    bool publish(quint32 handle) const;

    QString filePath() const { return m_filePath; }
    static QString filePathFor(const QString &name);

private:
    QString m_filePath;
};

} // namespace platform
