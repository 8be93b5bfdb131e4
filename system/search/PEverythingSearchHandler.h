#pragma once

#include "platform/search/KSearchResultInfo.h"

#include <QObject>
#include <memory>

class PEverythingMgr;

// One search of the file index through an engine object of the search add-on: it makes the
// engine on the first search, waits for its initialisation (a search asked for meanwhile is sent
// once it is ready), and hands on the engine's answers. The engine's operations and signals are
// reached by name, since the engine's class lives in the add-on. Application thread only.
class PEverythingSearchHandler : public QObject
{
    Q_OBJECT

public:
    static const QString kInstanceName;

    explicit PEverythingSearchHandler(PEverythingMgr &manager, QObject *parent = nullptr);
    ~PEverythingSearchHandler() override;

    void setQuery(const QString &text);
    // False when no engine could be made; true once the search is sent or waits for the engine.
    bool search();
    // Asks for that page of the current results; sigResult brings it.
    void getResults(int offset, int count);
    qint64 resultCount() const;
    bool isSearching() const;
    bool hasResults() const;

signals:
    void sigSearchFinished(int count);
    void sigResult(int offset, int count, const QList<KSearchResultInfo> &hits);
    void sigError(int code);

public slots:
    void onInitSuccess();
    void onInitError(int code);
    void onSearchFinished();
    void onResultGetted(int offset, int count, const QList<KSearchResultInfo> &hits);

private:
    bool ensureEngine();
    bool connectEngine();
    void sendSearchText();

    struct Private;
    std::unique_ptr<Private> d;
};
