#pragma once

#include <QJsonObject>
#include <QVariantMap>

// One call of a page into a script object: the call's arguments and the reply the object fills
// in; the bridge hands the reply back to the page when the called slot returns.
struct KxWebViewJSContext
{
    QVariantMap args;
    QJsonObject reply;
};
