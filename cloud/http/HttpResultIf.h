#pragma once

#include <QMetaType>
#include <QSharedPointer>

// The base of every cloud reply record; receivers cast the pointer to the reply they expect.
class HttpResultIf
{
public:
    virtual ~HttpResultIf() = default;
};

using HttpResultIfPtr = QSharedPointer<HttpResultIf>;

Q_DECLARE_METATYPE(HttpResultIfPtr)
