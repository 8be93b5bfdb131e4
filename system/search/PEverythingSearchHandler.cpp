/*
 * Carries one search from query text to result pages by calling the engine through Qt's
 * meta-object system. search() goes through ensureEngine(), which makes, connects and initialises
 * the engine once, and on to sendSearchText(), or leaves the search pending for onInitSuccess().
 * The engine's signals arrive in the on... slots, which update the flags in Private before
 * emitting the handler's own signals, so a receiver sees the new state. The signals must be
 * connected before init is invoked, because an engine may report readiness from inside that call.
 */
#include "system/search/PEverythingSearchHandler.h"

#include "foundation/core/LogFacade.h"
#include "system/search/EverythingIni.h"
#include "system/search/PEverythingMgr.h"

#include <QMetaMethod>
#include <QPointer>
#include <QSet>

// Goes both to writeEverythingIni() and to the engine's init, so that the two name the same
// instance.
const QString PEverythingSearchHandler::kInstanceName = QStringLiteral("Talmere-OvraPhoto-Ablum");

namespace {
constexpr int kInitMode = 1;

struct SignalRoute
{
    const char *signal;
    const char *slot;
};

// Looked up as plain strings, so each entry must be the normalised signature, without spaces or
// const references; otherwise the lookup gives -1 and connectEngine() fails.
const SignalRoute kRoutes[] = {
    { "initialized()", "onInitSuccess()" },
    { "initializedError(int)", "onInitError(int)" },
    { "searchFinished()", "onSearchFinished()" },
    { "getSearchResultsFinished(int,int,QList<KSearchResultInfo>)",
      "onResultGetted(int,int,QList<KSearchResultInfo>)" },
};
} // namespace

struct PEverythingSearchHandler::Private
{
    Private(PEverythingSearchHandler *owner, PEverythingMgr *owningManager)
        : q(owner)
        , manager(owningManager)
    {
    }

    PEverythingSearchHandler *q;
    // Guarded, because the manager can be destroyed before this handler.
    QPointer<PEverythingMgr> manager;
    QObject *engine = nullptr;
    // Set only after init was invoked, so a failed ensureEngine() is tried afresh by the next
    // search.
    bool started = false;
    bool initialized = false;
    bool pending = false;
    QString prefix;
    QString filter;
    QString query;
    bool searching = false;
    bool hasResults = false;
};

PEverythingSearchHandler::PEverythingSearchHandler(PEverythingMgr &manager, QObject *parent)
    : QObject(parent)
    , d(new Private(this, &manager))
{
    registerSearchResultMetaTypes();
}

// The engine is a child of this handler, so it is handed back here, before the QObject destructor
// would delete it. With the manager gone, that child deletion is what remains.
PEverythingSearchHandler::~PEverythingSearchHandler()
{
    if (d->engine && d->manager)
        d->manager->destroyEngine(d->engine);
}

void PEverythingSearchHandler::setQuery(const QString &text)
{
    d->query = text;
}

// While the engine initialises, only a flag is kept, and the text is built on sending: search()
// for "a", then setQuery("b") and search() again, sends one search, for "b".
bool PEverythingSearchHandler::search()
{
    d->hasResults = false;
    d->pending = false;
    if (!ensureEngine())
        return false;
    if (!d->initialized) {
        d->pending = true;
        return true;
    }
    sendSearchText();
    return true;
}

void PEverythingSearchHandler::sendSearchText()
{
    const QString text = d->prefix + QLatin1Char(' ') + d->filter + QLatin1Char(' ') + d->query;
    QMetaObject::invokeMethod(d->engine, "search", Qt::DirectConnection, Q_ARG(QString, text));
    d->searching = false;
}

bool PEverythingSearchHandler::ensureEngine()
{
    if (d->started)
        return true;
    writeEverythingIni(kInstanceName);
    if (!d->manager)
        return false;
    d->engine = d->manager->createEngine();
    if (!d->engine)
        return false;
    d->engine->setParent(this);
    if (!connectEngine()) {
        logWriteFmt(1, "", 0, "PEverythingSearchHandler::ensureEngine", "photo",
                    "engine lacks its signals", kLogEnd);
        // The rejected engine must not stay in d->engine, since getResults() and resultCount()
        // take a non-null pointer as usable.
        d->manager->destroyEngine(d->engine);
        d->engine = nullptr;
        return false;
    }
    const bool cloudServiceEnabled = d->manager->isCloudServiceEnabled();
    QMetaObject::invokeMethod(d->engine, "init", Qt::DirectConnection,
                              Q_ARG(bool, cloudServiceEnabled), Q_ARG(QString, kInstanceName),
                              Q_ARG(int, kInitMode));
    d->started = true;
    return true;
}

bool PEverythingSearchHandler::connectEngine()
{
    const QMetaObject *engineType = d->engine->metaObject();
    const QMetaObject *ownType = metaObject();
    for (const SignalRoute &route : kRoutes) {
        const int signal = engineType->indexOfSignal(route.signal);
        const int slot = ownType->indexOfSlot(route.slot);
        if (signal < 0 || slot < 0
            || !connect(d->engine, engineType->method(signal), this, ownType->method(slot)))
            return false;
    }
    return true;
}

void PEverythingSearchHandler::getResults(int offset, int count)
{
    if (!d->engine)
        return;
    // Set before asking: an engine that answers at once must find the page outstanding.
    d->searching = true;
    QMetaObject::invokeMethod(d->engine, "getSearchResults", Qt::DirectConnection,
                              Q_ARG(int, offset), Q_ARG(int, count));
}

// Needs the direct call, as a queued one can't return a value. The count stays 0 if the engine has
// no such method.
qint64 PEverythingSearchHandler::resultCount() const
{
    if (!d->engine)
        return 0;
    int count = 0;
    QMetaObject::invokeMethod(d->engine, "resultCount", Qt::DirectConnection,
                              Q_RETURN_ARG(int, count));
    return count;
}

bool PEverythingSearchHandler::isSearching() const
{
    return d->searching;
}

bool PEverythingSearchHandler::hasResults() const
{
    return d->hasResults;
}

void PEverythingSearchHandler::onInitSuccess()
{
    d->initialized = true;
    if (d->pending) {
        d->pending = false;
        sendSearchText();
    }
}

// Each code is logged, but only the listed ones reach sigError: 7 is emitted, 5 is not.
void PEverythingSearchHandler::onInitError(int code)
{
    static const QSet<int> reported { 1, 2, 3, 4, 7 };
    logWriteFmt(1, "", 0, "PEverythingSearchHandler::onInitError", "photo", "engine init[code:%d]",
                code, kLogEnd);
    if (reported.contains(code))
        emit sigError(code);
}

void PEverythingSearchHandler::onSearchFinished()
{
    d->hasResults = true;
    emit sigSearchFinished(int(resultCount()));
}

// The flag is cleared before the signal, so a receiver that asks for the next page from its slot
// leaves isSearching() true.
void PEverythingSearchHandler::onResultGetted(int offset, int count,
                                              const QList<KSearchResultInfo> &hits)
{
    d->searching = false;
    emit sigResult(offset, count, hits);
}
