/*
 * Answers requests for the two toolbar extension icons with an empty one and passes the others to
 * QProxyStyle.
 */
#include "window/plain_style.h"

#include <QIcon>

QIcon PlainStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        return {};
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}
