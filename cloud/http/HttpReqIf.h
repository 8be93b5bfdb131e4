#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QMetaType>
#include <QString>
#include <memory>

// One call of the album service: its method, its whole URL and the result it makes of the
// reply's data. A request is filled by its sender before it is sent and not changed afterwards.
class HttpReqIf
{
public:
    enum Method { Get = 1, Post = 2 };

    virtual ~HttpReqIf() = default;
    virtual int method() const = 0;
    virtual QString apiPath() const = 0;
    // A new, unparsed result of this call's class holding data; never null.
    virtual HttpResultIfPtr createResult(const QJsonValue &data) const = 0;

protected:
    template<typename Result> static HttpResultIfPtr makeResult(const QJsonValue &data)
    {
        auto result = std::make_shared<Result>();
        result->json = data;
        return result;
    }
};

using HttpReqIfPtr = std::shared_ptr<HttpReqIf>;

Q_DECLARE_METATYPE(HttpReqIfPtr)
