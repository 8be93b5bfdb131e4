#include "platform/suite/KFontHelper.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>

QString KFontHelper::uiFontFamily()
{
    return QStringLiteral("Microsoft YaHei");
}

int KFontHelper::uiFontSize()
{
    return 9;
}

QString KFontHelper::substituteFamily()
{
    const QStringList families = QFontDatabase().families();
    // The list is in order of preference, and the first installed name wins.
    for (const QString &wanted :
         { QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans") }) {
        if (families.contains(wanted, Qt::CaseInsensitive))
            return wanted;
    }
    return families.value(0);
}

void KFontHelper::installSubstitution()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString family = substituteFamily();
        // The once flag is spent even when no family is found; later calls do nothing.
        if (!family.isEmpty())
            QFont::insertSubstitution(uiFontFamily(), family);
    });
}
