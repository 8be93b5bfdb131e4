/*
 * Lends out references to the members, so the result must not outlive this object.
 */
#include "app/application/PhotoSystemSeams.h"

PhotoSeams PhotoSystemSeams::seams()
{
    return PhotoSeams(m_trash, m_revealer, m_processStarter, m_documentOpener, m_openWithApps,
                      m_policyPort, m_connectivity, m_windowMessenger);
}
