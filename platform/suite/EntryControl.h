#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace platform {

// The suite's say over which menu entries are offered, by control name: a list of entries to
// hide and, while its AI switch is on, a yes or no per AI tool entry (an AI entry without an
// answer is hidden). Read from "entrycontrol.json" of the install tree:
//   {"aiEntryControl": true, "hiddenEntries": [...], "aiEntries": [...], "aiAnswers": {...}}
// No file, a malformed one or no switch: nothing is hidden on the AI side.
class EntryControl
{
public:
    struct Rules
    {
        bool aiSwitch = false;
        QSet<QString> hiddenEntries;
        QSet<QString> aiEntries;
        QHash<QString, bool> aiAnswers;
    };

    EntryControl() = default;
    explicit EntryControl(const Rules &rules);
    // The rules of the file; none when it is missing or not the expected JSON object.
    static EntryControl fromFile(const QString &path);

    bool isMenuEntryHidden(const QString &controlName) const;

private:
    Rules m_rules;
};

} // namespace platform
