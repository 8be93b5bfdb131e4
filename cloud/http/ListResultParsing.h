#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QJsonArray>
#include <QJsonObject>
#include <vector>

namespace ListResultParsing {

// One record per element of the array, in order; an element that is not an object still counts,
// with its fields left empty.
template<typename Record> void appendRecords(const QJsonArray &elements, std::vector<Record> &items)
{
    for (const QJsonValue &element : elements) {
        items.emplace_back();
        items.back().json = element;
        items.back().parseJson();
    }
}

// A page of a list: "total" and the records of the array "data".
template<typename Record>
void parsePage(const QJsonValue &json, qint64 &total, std::vector<Record> &items)
{
    if (!json.isObject())
        return;
    const QJsonObject object = json.toObject();
    if (object.contains(QLatin1String("total")))
        total = jsonToInt64(object.value(QLatin1String("total")));
    if (object.contains(QLatin1String("data")))
        appendRecords(object.value(QLatin1String("data")).toArray(), items);
}

} // namespace ListResultParsing
