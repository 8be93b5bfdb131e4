#pragma once

#include "cloud/http/HttpReqGet.h"
#include "cloud/http/HttpReqPost.h"

#include <QByteArray>
#include <QString>

// A result that counts its parses.
class ProbeResult : public HttpResultIf
{
public:
    void parseJson() override { ++parses; }
    int parses = 0;
};

// A GET of any whole address; it can be told to make no result.
class ProbeGet : public HttpReqGet
{
public:
    explicit ProbeGet(const QString &url, bool makesResult = true)
        : m_url(url)
        , m_makesResult(makesResult)
    {
    }
    QString apiPath() const override { return m_url; }
    HttpResultIfPtr createResult(const QJsonValue &data) const override
    {
        return m_makesResult ? makeResult<ProbeResult>(data) : nullptr;
    }

private:
    QString m_url;
    bool m_makesResult;
};

// A POST of any whole address with the body the test gives.
class ProbePost : public HttpReqPost
{
public:
    explicit ProbePost(const QString &url)
        : m_url(url)
    {
    }
    QString apiPath() const override { return m_url; }
    HttpResultIfPtr createResult(const QJsonValue &data) const override
    {
        return makeResult<ProbeResult>(data);
    }
    QByteArray buildBody() const override { return body; }

    QByteArray body = "{\"albumid\":7}";

private:
    QString m_url;
};
