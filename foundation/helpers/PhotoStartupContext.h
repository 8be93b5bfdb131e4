#pragma once

#include <QString>

namespace platform {
class LibrarySearchFolder;
}

// How the program was started: the library search folder the host had before the program
// pointed it at the suite's program folder, the launch-source key that usage events report, and
// the launch kind. One per process, created at the first instance() and never destroyed.
//
// GUI thread only; the first instance() call happens during start-up, before other threads.
class PhotoStartupContext
{
public:
    // A record over a search folder of its own (tests); the program uses instance().
    explicit PhotoStartupContext(platform::LibrarySearchFolder &searchFolder);
    PhotoStartupContext(const PhotoStartupContext &) = delete;
    PhotoStartupContext &operator=(const PhotoStartupContext &) = delete;

    static PhotoStartupContext *instance();

    // Saves the host's folder on the first call only, then points the folder at the suite's
    // program folder.
    void applySuiteDllDirectory();
    // Gives the host's saved folder back (empty when the host had none).
    void restoreDllDirectory();
    // The reported key for the launcher's source; an unknown key reports as "others".
    void setLaunchSource(const QString &from);

    QString savedDllDirectory() const { return m_savedDllDirectory; }
    QString launchSource() const { return m_launchSource; }
    bool isLaunchKind1() const { return m_launchKind == 1; }
    bool isLaunchKind3() const { return m_launchKind == 3; }

private:
    platform::LibrarySearchFolder &m_searchFolder;
    bool m_savedOnce = false;
    QString m_savedDllDirectory;
    QString m_launchSource;
    int m_launchKind = 0;
};
