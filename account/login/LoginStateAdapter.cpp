#include "account/login/LoginStateAdapter.h"

#include "account/login/PLoginManager.h"

LoginStateAdapter::LoginStateAdapter(PLoginManager &manager)
    : m_manager(manager)
{
    connect(&manager, &PLoginManager::logined, this, &LoginState::logined);
    connect(&manager, &PLoginManager::logouted, this, &LoginState::logouted);
}

bool LoginStateAdapter::isLogined() const
{
    return m_manager.isLogined();
}

QString LoginStateAdapter::userId() const
{
    return m_manager.userId();
}

void LoginStateAdapter::login(int)
{
    m_manager.login(false);
}
