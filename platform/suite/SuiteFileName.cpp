/*
 * Maps suite file names to local ones by swapping or dropping the suffix.
 */
#include "platform/suite/SuiteFileName.h"

namespace platform {

QString suiteFileName(const QString &fileName)
{
    static const QString library = QStringLiteral(".dll");
    static const QString program = QStringLiteral(".exe");
    // The name must be longer than the suffix, so a bare ".dll" stays as it is, while "Core.DLL"
    // becomes "libCore.so".
    if (fileName.size() > library.size() && fileName.endsWith(library, Qt::CaseInsensitive))
        return QStringLiteral("lib") + fileName.chopped(library.size()) + QStringLiteral(".so");
    if (fileName.size() > program.size() && fileName.endsWith(program, Qt::CaseInsensitive))
        return fileName.chopped(program.size());
    return fileName;
}

} // namespace platform
