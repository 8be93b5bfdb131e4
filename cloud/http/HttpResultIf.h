#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <memory>

// The parsed "data" of one reply of the album service. A result is made by its request from the
// reply envelope's data, parsed once on the thread that completed the reply and only read
// afterwards; receivers cast it to the class their request makes.
class HttpResultIf
{
public:
    virtual ~HttpResultIf() = default;
    // Only the classes that can tell a usable reply set it; the others leave it false and their
    // callers go by the envelope's "result".
    virtual bool isValid() const;
    // Fills the class's members from json; a missing or mistyped key leaves its member as made.
    virtual void parseJson() = 0;

    QJsonValue json;
    bool valid = false;
};

using HttpResultIfPtr = std::shared_ptr<HttpResultIf>;

// A JSON number as a 64-bit integer, through a double: a fraction becomes the nearest whole
// number, and a text or a missing value gives 0.
qint64 jsonToInt64(const QJsonValue &value);

Q_DECLARE_METATYPE(HttpResultIfPtr)
