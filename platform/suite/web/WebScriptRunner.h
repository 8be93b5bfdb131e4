#pragma once

class QString;

// What runs script in a page: the script objects push their events through it.
class WebScriptRunner
{
public:
    virtual ~WebScriptRunner() = default;
    // Delivers the event with its payload (JSON text) to the page's script; nothing happens while
    // no page is loaded.
    virtual void sendEvent(const QString &name, const QString &payloadJson) = 0;
    virtual void executeJavaScript(const QString &script) = 0;
};
