/*
 * Opens a short-lived X connection of its own, looks for the owner of the selection that marks a
 * running compositing manager, and closes the connection again.
 */
#include "platform/window/Compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

bool isCompositingActive()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // xcb_connect fills in the screen from the display name: ":0.1" gives 1, so the selection
    // looked up is "_NET_WM_CM_S1".
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (!connection)
        return false;
    bool active = false;
    if (!xcb_connection_has_error(connection)) {
        // The compositing manager of a screen owns the selection "_NET_WM_CM_S<screen>".
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        // The 1 asks for an existing atom only; a name nobody has interned comes back as
        // XCB_ATOM_NONE.
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
            nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            active = owner && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return active;
}

} // namespace platform
