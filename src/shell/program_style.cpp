#include "shell/program_style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>

namespace pelto::ui {

namespace {

// A double chevron pointing right (or down) in the palette's text colour: the sign for
// "more entries" of a menu bar or tool bar too narrow for all of them.
QIcon ExtensionIcon(bool down) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (down) {
            p.translate(size, 0);
            p.rotate(90);
        }
        QPen pen(QPalette().color(QPalette::WindowText), size / 8.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        for (double x : {0.28, 0.52}) {
            QPainterPath chevron;
            chevron.moveTo(size * x, size * 0.28);
            chevron.lineTo(size * (x + 0.2), size * 0.5);
            chevron.lineTo(size * x, size * 0.72);
            p.drawPath(chevron);
        }
        p.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
        return ExtensionIcon(false);
    case SP_ToolBarVerticalExtensionButton:
        return ExtensionIcon(true);
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
}

} // namespace pelto::ui
