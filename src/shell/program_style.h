#pragma once
// The program's style: the platform's own, except for the few standard icons the main
// window needs at start, which are drawn here. Qt reads those from picture files, and the
// first such file read makes Qt open every picture-format plugin it has to ask about it
// (GIF, ICO, JPEG and the JPEG library): memory the start does not need.
#include <QProxyStyle>

namespace pelto::ui {

class ProgramStyle : public QProxyStyle {
public:
    // Over the style the application has now (the platform's, or the one the user asked
    // for with -style or QT_STYLE_OVERRIDE).
    ProgramStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace pelto::ui
