#pragma once

#include <QString>

class QStyle;

// One named style maker of the style factory.
class KStyleFactoryItemBase
{
public:
    explicit KStyleFactoryItemBase(const QString &name)
        : m_name(name)
    {
    }
    virtual ~KStyleFactoryItemBase() = default;

    QString name() const { return m_name; }
    // A new style; the caller owns it.
    virtual QStyle *create() const = 0;

private:
    QString m_name;
};
