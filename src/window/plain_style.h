#pragma once

#include <QProxyStyle>

// The desktop's own style, less one picture: the icon of the menu bar's overflow button. The
// board's one menu never overflows, so the button never shows, yet making its icon would look
// through every image plugin for a reader of its pictures. All else is the desktop style's.
class PlainStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
