#include "platform/suite/KAppArguments.h"

#include <QFile>

namespace {
// A name for the program when its own command line cannot be read.
const char kFallbackProgramName[] = "photolumigrid";
} // namespace

KAppArguments::KAppArguments()
{
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray all = cmdline.readAll();
        // Each argument ends with a zero byte.
        for (const QByteArray &argument : all.split('\0'))
            m_arguments.push_back(argument);
        if (!m_arguments.empty() && all.endsWith('\0'))
            m_arguments.pop_back();
    }
    if (m_arguments.empty())
        m_arguments.emplace_back(kFallbackProgramName);
    for (QByteArray &argument : m_arguments)
        m_pointers.push_back(argument.data());
    m_pointers.push_back(nullptr);
    m_argc = int(m_arguments.size());
}
