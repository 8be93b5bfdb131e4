/*
 * Decides which menu entries are hidden. fromFile turns a JSON file into Rules once, and
 * isMenuEntryHidden then answers from that copy alone, so later changes to the file need a new
 * object.
 */
#include "platform/suite/EntryControl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

// The file is small; anything larger is not the suite's.
constexpr qint64 kMaxFileSize = 1 << 20;

QSet<QString> namesOf(const QJsonValue &value)
{
    // A missing or non-array value converts to an empty array and so yields no names.
    QSet<QString> names;
    for (const QJsonValue &name : value.toArray()) {
        if (name.isString())
            names.insert(name.toString());
    }
    return names;
}

} // namespace

EntryControl::EntryControl(const Rules &rules)
    : m_rules(rules)
{
}

EntryControl EntryControl::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return EntryControl();
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxFileSize));
    if (!document.isObject())
        return EntryControl();
    const QJsonObject object = document.object();
    Rules rules;
    rules.aiSwitch = object.value(QStringLiteral("aiEntryControl")).toBool(false);
    rules.hiddenEntries = namesOf(object.value(QStringLiteral("hiddenEntries")));
    rules.aiEntries = namesOf(object.value(QStringLiteral("aiEntries")));
    const QJsonObject answers = object.value(QStringLiteral("aiAnswers")).toObject();
    for (auto answer = answers.begin(); answer != answers.end(); ++answer) {
        // An answer that is not a boolean is dropped, which later counts as no answer.
        if (answer.value().isBool())
            rules.aiAnswers.insert(answer.key(), answer.value().toBool());
    }
    return EntryControl(rules);
}

bool EntryControl::isMenuEntryHidden(const QString &controlName) const
{
    if (controlName.isEmpty())
        return false;
    // With the switch on, the answer alone decides for an AI entry: one that is also in
    // hiddenEntries but answered true is shown. With the switch off, AI entries are judged by
    // hiddenEntries like the others.
    if (m_rules.aiSwitch && m_rules.aiEntries.contains(controlName))
        return !m_rules.aiAnswers.value(controlName, false);
    return m_rules.hiddenEntries.contains(controlName);
}

} // namespace platform
