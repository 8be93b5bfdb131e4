/*
 * Turns an entry position, a plain number, into the name that usage events carry. Most positions
 * are looked up in one fixed table; 4 and 23 also depend on the launch kind, and 40 takes the
 * default name passed in. The one-argument entryPositionName gathers the launch kind and the
 * shell's default name and hands them to the three-argument form, which works from its arguments
 * alone. PvPicComm keeps just the number and looks the name up again on each request.
 */
#include "skin/widgets/PvPicComm.h"

#include "foundation/helpers/PhotoStartupContext.h"
#include "skin/widgets/ApplicationShell.h"

#include <QHash>

namespace {

// The positions whose name does not depend on the launch.
const QHash<int, QString> &fixedEntryNames()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. Names
    // repeat (2 and 22 are both "toolbar", 10 and 20 both "tips"), so a name cannot be turned back
    // into its position. 4, 23 and 40 have no entry because entryPositionName handles them before
    // it looks here.
    static const QHash<int, QString> names {
        { 1, QStringLiteral("shortcut") },
        { 2, QStringLiteral("toolbar") },
        { 3, QStringLiteral("toolBarMenu") },
        { 5, QStringLiteral("rename") },
        { 6, QStringLiteral("zip") },
        { 7, QStringLiteral("format") },
        { 8, QStringLiteral("resize") },
        { 9, QStringLiteral("watermark") },
        { 10, QStringLiteral("tips") },
        { 11, QStringLiteral("appcenter") },
        { 12, QStringLiteral("appcenter_rightclick") },
        { 13, QStringLiteral("quickbar") },
        { 14, QStringLiteral("search") },
        { 15, QStringLiteral("textlink") },
        { 16, QStringLiteral("exprot") },
        { 17, QStringLiteral("picInfo") },
        { 18, QStringLiteral("infomenu") },
        { 19, QStringLiteral("rightclick_picInfo") },
        { 20, QStringLiteral("tips") },
        { 21, QStringLiteral("editmenu") },
        { 22, QStringLiteral("toolbar") },
        { 24, QStringLiteral("thumbnail_rightclick") },
        { 25, QStringLiteral("quickbarhover") },
        { 26, QStringLiteral("multi_buttombar") },
        { 29, QStringLiteral("multitoolbar") },
        { 31, QStringLiteral("rightclick_submenu") },
        { 32, QStringLiteral("toolbarTransHoverMore") },
        { 33, QStringLiteral("appcenter_toolbar") },
        { 34, QStringLiteral("multi") },
        { 35, QStringLiteral("appcenter_doubleclick") },
        { 36, QStringLiteral("floatToolbar") },
        { 37, QStringLiteral("ai_toolbox_recommend") },
        { 38, QStringLiteral("ai_toolbox_recently") },
        { 39, QStringLiteral("toolbarTransHover") },
    };
    return names;
}

int launchKindOfThisRun()
{
    // Kind 1 is asked first and wins if both checks would hold; 0 means neither kind.
    const PhotoStartupContext *context = PhotoStartupContext::instance();
    if (context->isLaunchKind1())
        return 1;
    return context->isLaunchKind3() ? 3 : 0;
}

} // namespace

void PvPicComm::setEntryPosition(const int &position)
{
    m_entryPosition = position;
}

QString PvPicComm::telemetryEntryName() const
{
    return entryPositionName(m_entryPosition);
}

QString entryPositionName(int position, int launchKind, const QString &defaultEntryName)
{
    const QString attribute = QStringLiteral("contextMenu_attribute");
    switch (position) {
    case 4:
        return launchKind == 1 ? attribute : QStringLiteral("rightclick");
    // Position 23 tells three launches apart: kind 1 gives "contextMenu_attribute", kind 3
    // "photo_previewpane", the rest "contextMenu". Position 4 singles out kind 1 only, so kind 3
    // still gives "rightclick" there.
    case 23:
        if (launchKind == 1)
            return attribute;
        return launchKind == 3 ? QStringLiteral("photo_previewpane")
                               : QStringLiteral("contextMenu");
    case 40:
        return defaultEntryName;
    default:
        // value() yields a null string for a missing key and inserts nothing, so 0, the position a
        // new PvPicComm starts with, has no name.
        return fixedEntryNames().value(position);
    }
}

QString entryPositionName(const int &position)
{
    // Without a shell the default name is empty, which changes the result for position 40 only.
    const ApplicationShell *shell = ApplicationShell::ofApplication();
    return entryPositionName(position, launchKindOfThisRun(),
                             shell ? shell->defaultEntryName() : QString());
}
