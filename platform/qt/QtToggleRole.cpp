#include "platform/qt/QtToggleRole.h"

#include <QGuiApplication>
#include <QtGui/private/qspi_constant_mappings_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>

#include "platform/Translate.h"

namespace qtui {

QAccessible::Role ToggleButtonRole() {
    // The bridge is the platform's accessibility on X and Wayland only (not offscreen, say).
    const QString platform = QGuiApplication::platformName();
    QSpiAccessibleBridge* bridge =
        platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))
            ? QSpiAccessibleBridge::instance()
            : nullptr;
    if (!bridge)
        return QAccessible::Button;
    // Qt gives the first user role as "unknown", and no widget of Qt's has it. The table is
    // filled when a screen reader first turns the bridge on, so the entry is made again once
    // that has put Qt's own there.
    auto& roles = const_cast<QSpiAccessibleBridge::SpiRoleMapping&>(bridge->spiRoleNames());
    constexpr QAccessible::Role Toggle = QAccessible::UserRole;
    if (roles.value(Toggle).spiRole() != ATSPI_ROLE_TOGGLE_BUTTON)
        roles.insert(Toggle, RoleNames(ATSPI_ROLE_TOGGLE_BUTTON, QStringLiteral("toggle button"),
                                       QString::fromStdString(Tr("Face", "toggle button"))));
    return Toggle;
}

} // namespace qtui
