#pragma once

#include <QByteArray>
#include <vector>

// The process's own argument vector (/proc/self/cmdline) in storage that lives as long as this
// object, for the application object, which keeps argc and argv for its whole life.
class KAppArguments
{
public:
    KAppArguments();
    KAppArguments(const KAppArguments &) = delete;
    KAppArguments &operator=(const KAppArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_arguments;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};
