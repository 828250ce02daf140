// The program's style: the main window opens without reading a standard icon from a
// picture file, so no picture-format plugin other than the library's own GIF is opened at
// start (each costs the start memory), and the menu bar still has its "more" arrow.
#include "shell/frm_cats.h"
#include "shell/program_style.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QStyleFactory>
#include <QtTest>

using namespace pelto;
using namespace pelto::ui;

namespace {

// The picture-format plugins this process has opened, by file name.
QStringList OpenedPictureFormats() {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return {"(cannot read /proc/self/maps)"};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0) {
            const QString name = QString::fromUtf8(line.mid(at + 14));
            if (!found.contains(name))
                found << name;
        }
    }
    return found;
}

} // namespace

class TestProgramStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new ProgramStyle); }

    void theMainWindowOpensOnlyTheGifPlugin() {
        QVERIFY2(OpenedPictureFormats().isEmpty(), qPrintable(OpenedPictureFormats().join(", ")));
        test::ShellFixture fx;
        fx.AddPicture("cdefault.gif", 0, 0, 255);
        fx.AddScript({"s1.hdr", "id1", "Effect 1", "", "Menus"});
        fx.Load();
        FrmCats w(fx.ws, fx.flow);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList opened = OpenedPictureFormats();
        QVERIFY2(opened == QStringList{"libqgif.so"}, qPrintable(opened.join(", ")));
    }

    // A narrow window shows the menu bar's arrow to the entries that do not fit.
    void theMenuBarArrowIsDrawn() {
        for (auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                           QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon icon = QApplication::style()->standardIcon(which);
            QVERIFY(!icon.isNull());
            const QImage picture = icon.pixmap(16, 16).toImage();
            int inked = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    inked += qAlpha(picture.pixel(x, y)) > 128;
            QVERIFY2(inked >= 12, qPrintable(QString::number(inked)));
        }
    }

    // It stands over the style the user chose (-style or QT_STYLE_OVERRIDE), not over the
    // platform's default.
    void keepsTheStyleTheUserChose() {
        QApplication::setStyle("Windows");
        auto* style = new ProgramStyle;
        QApplication::setStyle(style);
        QCOMPARE(style->baseStyle()->name().toLower(), QString("windows"));
    }
};

QTEST_MAIN(TestProgramStyle)
#include "test_shell_style.moc"
