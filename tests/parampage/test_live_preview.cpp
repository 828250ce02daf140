// The live preview beside the parameter editors: it follows values changed with the
// keyboard, shows a failing build's message, keeps to its own folder and its sandbox,
// and the page's controls do not overlap at any window size.
#include "page_fixture.h"

#include "attach/ui/frm_apply_changes.h"
#include "common/files.h"
#include "parampage/colour_editor.h"
#include "parampage/int_editor.h"
#include "parampage/text_editor.h"
#include "platform/message_box.h"
#include "preview/engine/preview_sandbox.h"
#include "preview/live_preview.h"
#include "preview/preview_engine.h"
#include "support/key_input.h"
#include "ui_common/frm_browse_file.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <set>
#include <unistd.h>

using namespace pelto;
using namespace pelto::test;
namespace fs = std::filesystem;

namespace {

// Makes one int, one colour and one text parameter. Their captions Size, Fore and Greeting are
// what f.Select looks for and what the item code names. The defaults 20 and "hello" are what the
// first preview must show.
std::string ThreeValues() {
    return Definition({
        {"0", "0", "100", "10", "px", "20", "Size", "Text size"},
        {"3", "16744448", "Fore", "Text colour"}, // blue FF, green 80, red 00
        {"5", "0", "0", "hello", "", "", "True", "Greeting", "Text shown"},
    });
}

// Gives the fixture's script two items: a style in the head and a box at the end of
// the body, both made from the three values.
void AddItems(PageFixture& f, const std::string& bodyCode = "") {
    // Only record 1 of the library is filled in here. Its item lists are appended to, after
    // whatever entries the record already holds.
    ScriptRecord& r = f.ws.Library[1];
    r.ScriptId = "pv";
    r.IdPrefix = "pv";
    r.IdStride = 100;
    // Both items write into the element with id fx. kText, kColour and kSize read it back, so each
    // parameter shows up in the rendered page.
    const std::vector<std::pair<std::string, std::string>> items = {
        {"Head", "<style>#fx{color:#\xAE"
                 "Fore,HVALUE\xAF;font-size:\xAE"
                 "Size,INTVALUE\xAFpx}</style>"},
        {"Body_End", "<div id=\"fx\">\xAEGreeting,TEXTVALUE\xAF</div>" + bodyCode},
    };
    // ItemCount is kept as text and must equal the number of entries pushed in the loop below.
    r.ItemCount = std::to_string(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        // The item code goes into pv_1.dat and pv_2.dat, scrambled, in the page folder beside
        // sample.htm.
        const std::string file = "pv_" + std::to_string(k + 1) + ".dat";
        f.folder.WriteScrambled(file, items[k].second);
        r.ItemLocation.push_back(items[k].first);
        r.ItemCodeFile.push_back(file);
        r.ItemExternalName.push_back("");
        r.ItemInclude.push_back(1);
        r.ItemOnce.push_back(0);
    }
}

const std::string kPage = "<html>\r\n<head>\r\n</head>\r\n<body>\r\n<p>page text</p>\r\n</body>\r\n"
                          "</html>\r\n";

// Runs script in the preview and waits for its answer.
QVariant Eval(ui::LivePreview* preview, const QString& script) {
    bool done = false;
    QVariant out;
    // Waits up to 20 s for the engine. If it never starts, the caller gets an invalid QVariant,
    // whose string is empty, so its comparison fails with a visible value.
    if (!QTest::qWaitFor([&] { return preview->Engine() != nullptr; }, 20000)) {
        qWarning("the preview engine did not start");
        return out;
    }
    // The script runs asynchronously. qWaitFor spins the event loop, which lets the callback set
    // out and done before Eval returns.
    preview->Engine()->RunJavaScript(script, [&](const QVariant& v) {
        out = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("no answer to %s", qPrintable(script));
    return out;
}

// Waits until script evaluates to expected in the preview; returns the last answer.
QString WaitFor(ui::LivePreview* preview, const QString& script, const QString& expected) {
    QString last;
    // The script is evaluated again on every poll, so each try sees the page as it is now. The
    // last answer is returned, so a failed QCOMPARE shows what the page really held.
    const bool same = QTest::qWaitFor(
        [&] {
            last = Eval(preview, script).toString();
            return last == expected;
        },
        20000);
    if (!same)
        qWarning("%s stayed %s", qPrintable(script), qPrintable(last));
    return last;
}

// Opens the page wide enough for the preview.
ui::LivePreview* OpenPreview(PageFixture& f) {
    // 1200 is above the 782 pixels that the geometry tests show as the least width at which the
    // preview appears.
    f.page().resize(1200, 700);
    if (!QTest::qWaitFor([&] { return f.page().Preview && f.page().Preview->isVisible(); }, 20000))
        return nullptr;
    return f.page().Preview;
}

std::set<fs::path> FilesBelow(const fs::path& folder) {
    // Only regular files are collected. Comparing these sets before and after shows whether any
    // file below the folder was added or removed.
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files.insert(e.path());
    return files;
}

// Runs act on the next modal dialog once it shows (polled from the event loop).
void WhenModal(std::function<void(QWidget*)> act, int triesLeft = 500) {
    // Tries every 10 ms, up to 500 more times (about five seconds), each try scheduling the next.
    // The dialog's own event loop keeps running, and act is never called if no dialog appears.
    QTimer::singleShot(10, [act, triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else if (triesLeft > 0)
            WhenModal(act, triesLeft - 1);
    });
}

// Marks the page shown, so a reload (which starts the page and its effect again) shows.
void MarkPage(ui::LivePreview* preview) {
    // A reload starts a new window object, so the mark survives only while the same load stays
    // shown. The trailing 'ok' gives Eval a value back.
    Eval(preview, "window.keptMark = 'kept'; 'ok'");
}
bool MarkKept(ui::LivePreview* preview) {
    return Eval(preview, "String(window.keptMark)").toString() == "kept";
}

const QString kText =
    "document.getElementById('fx') ? document.getElementById('fx').textContent : ''";
const QString kColour = "getComputedStyle(document.getElementById('fx')).color";
const QString kSize = "getComputedStyle(document.getElementById('fx')).fontSize";

} // namespace

class LivePreviewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::ClearTestMessages(); }

    void FollowsIntColourAndTextTypedInTheEditors() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        QCOMPARE(Eval(preview, kColour).toString(), QString("rgb(0, 128, 255)"));
        QCOMPARE(Eval(preview, kSize).toString(), QString("20px"));

        f.Select("Size");
        auto* slider = f.Find<QScrollBar>("HScrollSimpleInt");
        // Each Right key moves the slider by one, so two presses take the size from 20 to 22.
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(WaitFor(preview, kSize, "22px"), QString("22px"));

        f.Select("Fore");
        auto* code = f.Find<QLineEdit>("TxtHTMLColourCode");
        code->setFocus();
        // Ctrl+A selects the old code so that the typed code replaces it, and Return commits it.
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(code, "00FF00");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(WaitFor(preview, kColour, "rgb(0, 255, 0)"), QString("rgb(0, 255, 0)"));

        f.Select("Greeting");
        auto* text = f.Find<QPlainTextEdit>("TxtText");
        text->setFocus();
        // Ctrl+End puts the cursor after "hello", so the typed text is appended.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        // Typing without leaving the parameter: the preview follows after the pause.
        QTest::keyClicks(text, " world");
        QCOMPARE(WaitFor(preview, kText, "hello world"), QString("hello world"));
        // The earlier values stayed.
        QCOMPARE(Eval(preview, kSize).toString(), QString("22px"));
        QCOMPARE(Eval(preview, kColour).toString(), QString("rgb(0, 255, 0)"));
        // No message box was raised by any of these changes.
        QVERIFY(ui::TestMessages().isEmpty());
    }

    void KeepsTheScrollPositionWhenReloading() {
        std::string tall = "<html>\r\n<head>\r\n</head>\r\n<body>\r\n";
        for (int i = 0; i < 300; ++i)
            tall += "<p>line " + std::to_string(i) + "</p>\r\n";
        tall += "</body>\r\n</html>\r\n";
        PageFixture f(ThreeValues(), tall);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        QWidget* view = preview->View;
        view->setFocus();
        // The engine's view takes keys through a chain of focus proxies. Following the chain to
        // its end reaches the widget that receives End and scrolls the page.
        while (view->focusProxy())
            view = view->focusProxy();
        QTest::keyClick(view, Qt::Key_End);
        // 300 paragraphs are far taller than the 700-pixel window, so End leaves scrollY above
        // 500.
        QVERIFY(QTest::qWaitFor([&] { return Eval(preview, "window.scrollY").toDouble() > 500; },
                                10000));
        const double before = Eval(preview, "window.scrollY").toDouble();
        f.Select("Greeting");
        auto* text = f.Find<QPlainTextEdit>("TxtText");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(text, "!");
        QCOMPARE(WaitFor(preview, kText, "hello!"), QString("hello!"));
        // QTRY_COMPARE retries, because the reloaded page gets its earlier position back some time
        // after the load rather than at once.
        QTRY_COMPARE(Eval(preview, "window.scrollY").toDouble(), before);
    }

    void AFailingBuildShowsItsMessageAndTheEditorsStayUsable() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        // sample.htm is the page the build reads. Removing it makes the next build fail.
        fs::remove(f.folder.path() / "sample.htm");
        f.Select("Size");
        auto* slider = f.Find<QScrollBar>("HScrollSimpleInt");
        QTest::keyClick(slider, Qt::Key_Right);
        const QString problem = "document.getElementById('problem') ? "
                                "document.getElementById('problem').textContent : ''";
        QVERIFY(QTest::qWaitFor(
            [&] { return Eval(preview, problem).toString().contains("sample.htm"); }, 20000));
        // The message names the missing file and says why it cannot be used.
        QVERIFY(Eval(preview, problem).toString().contains("is not a file that can be read"));
        QVERIFY(Eval(preview, "document.body.innerText")
                    .toString()
                    .contains("The preview could not be built"));
        // The editors go on: the value moves and the page comes back with the file.
        QTest::keyClick(slider, Qt::Key_Right);
        // The slider went from 20 to 21 with the failing build, then to 22, so the editor kept
        // taking keys while the preview showed the error.
        QCOMPARE(slider->value(), 22);
        f.folder.WriteFile("sample.htm", kPage);
        QTest::keyClick(slider, Qt::Key_Right);
        // With sample.htm written back, the next press, to 23, builds again and the new size
        // shows.
        QCOMPARE(WaitFor(preview, kSize, "23px"), QString("23px"));
    }

    void WritesOnlyIntoItsOwnFolder() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        const std::set<fs::path> before = FilesBelow(f.folder.path());
        // The page bytes are read before the preview opens, to compare with them after it has
        // built.
        const std::string pageBytes = *ReadFileBytes(f.folder.path() / "sample.htm");
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        f.Select("Size");
        QTest::keyClick(f.Find<QScrollBar>("HScrollSimpleInt"), Qt::Key_Right);
        QCOMPARE(WaitFor(preview, kSize, "21px"), QString("21px"));

        const fs::path own = preview->PreviewFolder().toStdString();
        QVERIFY(fs::exists(own / "result.htm"));
        // Not below the program folder (whose output folder is the "Do it" one) nor
        // the page's folder.
        const std::string ownText = fs::weakly_canonical(own).string();
        // rfind(prefix, 0) != 0 means the preview folder's resolved path does not begin with the
        // page folder's resolved path, even if one of them was reached through a link.
        QVERIFY(ownText.rfind(fs::weakly_canonical(f.folder.path()).string(), 0) != 0);
        QCOMPARE(FilesBelow(f.folder.path()), before);
        QCOMPARE(*ReadFileBytes(f.folder.path() / "sample.htm"), pageBytes);
        // output/result.htm is the result of a real run, so the preview must not have written it.
        QVERIFY(!fs::exists(f.folder.path() / "output" / "result.htm"));
    }

    void BlocksTheNetworkAndCountsScriptErrors() {
        QTcpServer server;
        // The local server counts any connection the page opens. The final check for zero shows
        // that the requests to it never got out.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int connections = 0;
        connect(&server, &QTcpServer::newConnection, this, [&] { ++connections; });
        const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/x";
        PageFixture f(ThreeValues(), kPage);
        f.folder.WriteFile("beside.js", "window.besideLoaded = true;");
        // The body item adds a script and an image from the server, a script from a file beside
        // the page, two calls to undefined functions, and a window.open to the server.
        AddItems(f, "<script src=\"" + url + ".js\"></script><img src=\"" + url +
                        ".png\"><script src=\"" +
                        QUrl::fromLocalFile(
                            QString::fromStdString((f.folder.path() / "beside.js").string()))
                            .toString()
                            .toStdString() +
                        "\"></script><script>noSuchFunction();</script>"
                        "<script>window.open('" +
                        url + "');missingToo();</script>");
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        // beside.js lies in the page's folder and is loaded, so local files there get through
        // while the server gets nothing.
        QCOMPARE(WaitFor(preview, "String(window.besideLoaded)", "true"), QString("true"));
        // The count is exactly two, one for each undefined function named in the tooltip, so the
        // blocked loads add no script errors.
        QTRY_COMPARE(preview->LblScriptErrors->text(), QString("2 script errors"));
        QVERIFY(preview->LblScriptErrors->isVisible());
        QVERIFY(preview->LblScriptErrors->toolTip().contains("noSuchFunction"));
        QVERIFY(preview->LblScriptErrors->toolTip().contains("missingToo"));
        // The pause gives any late request time to reach the server before connections is checked.
        QTest::qWait(300);
        QCOMPARE(connections, 0);
    }

    void TheSandboxAllowsOnlyItsFolders() {
        // A file URL is allowed only inside one of these folders. Every other scheme is refused,
        // except data.
        const QStringList folders{"/tmp/preview", "/home/ann/site"};
        struct Case {
            const char* url;
            bool allowed;
        } cases[] = {
            {"file:///tmp/preview/result.htm", true},
            {"file:///home/ann/site/pictures/a.png", true},
            {"file:///home/ann/site", true},
            {"file:///home/ann/site2/a.png", false},
            {"file:///home/ann/site/../secret.txt", false},
            {"file:///etc/passwd", false},
            {"http://127.0.0.1/a.js", false},
            {"https://example.org/", false},
            {"ws://127.0.0.1/", false},
            {"data:text/plain,x", true},
        };
        // site2 shares the text prefix of site but is another folder, and a path whose .. climbs
        // out of site is refused. A match on the plain text prefix would get both of these cases
        // wrong.
        for (const Case& c : cases)
            QVERIFY2(ui::FolderOnlyInterceptor::Allows(QUrl(c.url), folders) == c.allowed, c.url);
    }

    void TheSwitchAndTheSizeAreRemembered() {
        PageFixture f(ThreeValues(), kPage);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCheckBox* check = f.Find<QCheckBox>("ChkPreview");
        QVERIFY(check->isChecked());
        // The click aims at the indicator near the left edge, so it lands on the box whatever
        // width the check box has.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QVERIFY(!check->isChecked());
        QVERIFY(!preview->isVisible());
        // The editors take the width instead.
        QCOMPARE(f.page().intEditor->width(), f.page().width() - 185);
        f.page().resize(1000, 600);
        f.page().close();

        // A new page on the same ws and flow reads back the size and the switch that the closed
        // page left.
        ui::FrmScript again(f.ws, f.flow);
        again.show();
        QCOMPARE(again.size(), QSize(1000, 600));
        QVERIFY(!again.ChkPreview->isChecked());
        // While the switch is off, the new page makes no preview at all.
        QVERIFY(!again.Preview);
        // Switching it on shows it at once in a window wide enough.
        QTest::mouseClick(again.ChkPreview, Qt::LeftButton, {},
                          QPoint(6, again.ChkPreview->height() / 2));
        QVERIFY(again.Preview && again.Preview->isVisible());
        // The preview begins right of Command5, so it never covers the editors' buttons.
        QVERIFY(again.Preview->x() >= again.Command5->geometry().right());
    }

    // The engine is a plugin: the page says it is starting, then shows the engine's view;
    // without the plugin there is no "Preview" at all.
    void TheEngineStartsWhenThePreviewFirstShows() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        // The status shows while the engine loads, before any view exists.
        QVERIFY(preview->LblPreviewStatus->text().startsWith("Starting the preview"));
        QVERIFY(
            QTest::qWaitFor([&] { return preview->View && preview->View->isVisible(); }, 20000));
        QVERIFY(!preview->LblPreviewStatus->isVisible());
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
    }

    void WithoutTheEnginePluginThereIsNoPreview() {
        const QByteArray plugin = qgetenv("PELTO_PREVIEW_PLUGIN");
        // The path is pointed at a file that does not exist. The old value is restored once the
        // page is built, so only this page sees the plugin missing.
        qputenv("PELTO_PREVIEW_PLUGIN", "/nonexistent/pelto-preview.so");
        PageFixture f(ThreeValues(), kPage);
        f.page().resize(1200, 700);
        QApplication::processEvents();
        qputenv("PELTO_PREVIEW_PLUGIN", plugin);
        // Without the plugin there is no Preview switch either, and the editors take the width
        // they have when the preview is switched off.
        QVERIFY(!f.page().ChkPreview);
        QVERIFY(!f.page().Preview);
        QCOMPARE(f.page().intEditor->width(), f.page().width() - 185);
    }

    // As root the engine cannot use its sandbox and would end the program: the preview
    // area says why, and the page goes on working.
    void AsRootWithTheSandboxOnThePreviewSaysWhy() {
        if (geteuid() != 0)
            QSKIP("runs only as root");
        const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        // With the variable unset the engine tries its sandbox. The variable is set back after the
        // status shows.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QTRY_VERIFY_WITH_TIMEOUT(preview->LblPreviewStatus->text().contains("root"), 10000);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
        QVERIFY(preview->LblPreviewStatus->isVisible());
        QVERIFY(!preview->Engine());
        f.Select("Size");
        auto* slider = f.Find<QScrollBar>("HScrollSimpleInt");
        const int before = slider->value();
        QTest::keyClick(slider, Qt::Key_Right);
        // The slider still moves by exactly one while the preview area shows the reason.
        QCOMPARE(slider->value(), before + 1);
        QTest::qWait(200);
        // After a change and a wait there is still no engine, so the page does not start it again
        // on each change.
        QVERIFY(!preview->Engine());
    }
};

// How the preview follows the editors: from the moment the page opens, after a page
// chosen in the apply dialog, for every way a value changes, and only when it changed.
class PreviewRefreshTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::ClearTestMessages(); }

    void showsThePageWithTheEffectAsSoonAsThePageOpens() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        // The page opens wide enough for the preview (the size of the last time).
        f.page().resize(1200, 700);
        f.page().close();
        ui::FrmScript again(f.ws, f.flow);
        again.show();
        QVERIFY(again.Preview);
        QVERIFY(QTest::qWaitFor([&] { return again.Preview->isVisible(); }, 20000));
        // No value changes: the page with the effect shows all the same.
        QCOMPARE(WaitFor(again.Preview, kText, "hello"), QString("hello"));
        QCOMPARE(Eval(again.Preview, kSize).toString(), QString("20px"));
    }

    void followsThePageChosenInTheApplyDialog() {
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        TempFolder other;
        // garden.htm is in a separate folder, so seeing its text proves the preview follows the
        // chosen page and not the fixture's sample.htm.
        f.folder.WriteFile(other.path() / "garden.htm",
                           "<html>\r\n<head>\r\n</head>\r\n<body>\r\n<p id=\"own\">garden page</p>"
                           "\r\n</body>\r\n</html>\r\n");
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        bool chosen = false;
        // "Apply", "Browse", the other page, "Select", then "Back".
        f.flow.onApply = [&] {
            ui::FrmApplyChanges dialog(f.ws, &f.page());
            dialog.show();
            WhenModal([&](QWidget* modal) {
                auto* browser = qobject_cast<ui::FrmBrowseFile*>(modal);
                // Any other modal is closed so the test cannot hang. chosen then stays false, and
                // the QVERIFY after the click fails.
                if (!browser) {
                    modal->close();
                    return;
                }
                browser->SetDir1Path(QString::fromStdString(other.path().string()));
                QListWidget* files = browser->File1;
                const auto found = files->findItems("garden.htm", Qt::MatchExactly);
                if (!found.isEmpty()) {
                    ClickRow(files, files->row(found.first()));
                    QTest::mouseClick(browser->Command1, Qt::LeftButton);
                    chosen = true;
                } else {
                    browser->reject();
                }
            });
            // Command3 runs the file browser modally and returns only after act has selected the
            // file. Command1 then leaves the apply dialog.
            QTest::mouseClick(dialog.Command3, Qt::LeftButton);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        };
        QTest::mouseClick(f.page().Command5, Qt::LeftButton);
        QVERIFY(chosen);
        const QString own = "document.getElementById('own') ? "
                            "document.getElementById('own').textContent : ''";
        QCOMPARE(WaitFor(preview, own, "garden page"), QString("garden page"));
        // The items still apply to the chosen page, so the greeting appears in it.
        QCOMPARE(Eval(preview, kText).toString(), QString("hello"));
    }

    // Every way of changing a value reaches the preview, not only keys and clicks in
    // the box.
    void followsEveryWayAValueChanges_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("script"); // what the preview shows of the value
        QTest::addColumn<QString>("expected");
        QTest::newRow("wheel over the slider") << "wheel" << kSize << ""; // as the slider
        QTest::newRow("number typed beside the slider") << "spin" << kSize << "64px";
        QTest::newRow("paste with Ctrl+V") << "paste" << kText << "hello there";
        QTest::newRow("undo with Ctrl+Z") << "undo" << kText << "hello";
        QTest::newRow("drag and drop") << "drop" << kText << "hello dropped";
        QTest::newRow("colour code typed without Enter") << "colour" << kColour << "rgb(0, 0, 255)";
    }
    void followsEveryWayAValueChanges() {
        QFETCH(QString, how);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        if (how == "wheel") {
            f.Select("Size");
            auto* slider = f.Find<QScrollBar>("HScrollSimpleInt");
            // The value one wheel step gives is not fixed here, so the expected size is taken from
            // the slider afterwards.
            Wheel(slider, -1);
            QVERIFY(slider->value() != 20);
            expected = QString("%1px").arg(slider->value());
        } else if (how == "spin") {
            f.Select("Size");
            auto* box = f.Find<QSpinBox>("SpnSimpleInt");
            // TabTo moves focus by keyboard, as a user would, so the editor's focus handling runs
            // as well.
            QVERIFY(TabTo(&f.page(), box));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "64");
            QTest::keyClick(box, Qt::Key_Return);
        } else if (how == "colour") {
            f.Select("Fore");
            auto* code = f.Find<QLineEdit>("TxtHTMLColourCode");
            QVERIFY(TabTo(&f.page(), code));
            QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
            // No Return follows, so this row shows that a typed colour code reaches the preview
            // without being committed.
            QTest::keyClicks(code, "0000FF");
        } else {
            f.Select("Greeting");
            auto* text = f.Find<QPlainTextEdit>("TxtText");
            QVERIFY(TabTo(&f.page(), text));
            QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
            if (how == "paste") {
                QApplication::clipboard()->setText(" there");
                QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
            } else if (how == "undo") {
                QTest::keyClicks(text, "!!");
                // The preview must show "hello!!" first, so the undo is a real change back to the
                // earlier value.
                QCOMPARE(WaitFor(preview, kText, "hello!!"), QString("hello!!"));
                QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
                // One Ctrl+Z removes both typed characters and gives "hello" back.
                QCOMPARE(text->toPlainText(), QString("hello"));
            } else if (how == "drop") {
                QMimeData data;
                data.setText(" dropped");
                QWidget* area = text->viewport();
                const QPoint at = text->cursorRect().center();
                // The viewport must take the enter and move events before it accepts the drop, so
                // all three are sent to it in that order.
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(area, &enter);
                QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(area, &move);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(area, &drop);
                QCOMPARE(text->toPlainText(), QString("hello dropped"));
            }
        }
        QCOMPARE(WaitFor(preview, script, expected), expected);
        // Even the indirect changes raise no message box.
        QVERIFY(ui::TestMessages().isEmpty());
    }

    // Keys that change no value leave the page alone; typing reloads it once, after
    // the pause.
    void reloadsOnlyWhenTheValueChanged_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys"); // "<" Left, ">" Right, "^" Ctrl+A, "_" End
        QTest::addColumn<QString>("text"); // expected in the page; "" : no reload at all
        QTest::newRow("arrows in the text box") << "TxtText"
                                                << "<<>>_"
                                                << "";
        QTest::newRow("select all in the text box") << "TxtText"
                                                    << "^"
                                                    << "";
        QTest::newRow("typing in the text box") << "TxtText"
                                                << "_abc"
                                                << "helloabc";
        QTest::newRow("arrows in the colour code") << "TxtHTMLColourCode"
                                                   << "<<>"
                                                   << "";
        // "_x\b" types x and deletes it again, so the text ends as it began and no reload may
        // follow.
        QTest::newRow("a text typed back as it was") << "TxtText"
                                                     << "_x\b"
                                                     << "";
    }
    void reloadsOnlyWhenTheValueChanged() {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        PageFixture f(ThreeValues(), kPage);
        AddItems(f);
        ui::LivePreview* preview = OpenPreview(f);
        QVERIFY(preview);
        f.Select(box == "TxtText" ? "Greeting" : "Fore");
        QCOMPARE(WaitFor(preview, kText, "hello"), QString("hello"));
        // Let the builds of opening and choosing the parameter settle, then mark the page.
        QVERIFY(QTest::qWaitFor([&] { return !preview->Building(); }, 20000));
        QTest::qWait(400);
        QVERIFY(QTest::qWaitFor([&] { return !preview->Building(); }, 20000));
        MarkPage(preview);
        QVERIFY(MarkKept(preview));
        // Loads() is taken after the mark, so any later page load shows as a rise in it.
        const int loads = preview->Loads();
        QWidget* edit = f.page().findChild<QWidget*>(box);
        QVERIFY(edit);
        QVERIFY(TabTo(&f.page(), edit));
        for (QChar c : keys) {
            if (c == '<')
                QTest::keyClick(edit, Qt::Key_Left);
            else if (c == '>')
                QTest::keyClick(edit, Qt::Key_Right);
            else if (c == '^')
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            else if (c == '_')
                QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            else if (c == '\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(c));
        }
        if (text.isEmpty()) {
            // Well past the pause: nothing was loaded again.
            QTest::qWait(900);
            QVERIFY(QTest::qWaitFor([&] { return !preview->Building(); }, 20000));
            QCOMPARE(preview->Loads(), loads);
            QVERIFY(MarkKept(preview));
        } else {
            QCOMPARE(WaitFor(preview, kText, text), text);
            QTest::qWait(600);
            // Three letters typed within the pause give a single reload, so Loads() rises by
            // exactly one.
            QCOMPARE(preview->Loads(), loads + 1); // one reload for all the keys
        }
    }
};

// The page's controls at every size: none overlaps another, captions fit.
class PageGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::ClearTestMessages(); }

    void ControlsNeverOverlap() {
        PageFixture f(ThreeValues(), kPage);
        ui::FrmScript& page = f.page();
        // 582 by 371 is the least size and the base from which the list's extra height is
        // measured.
        QCOMPARE(page.minimumSize(), QSize(582, 371));
        // 900 by 371 is wide but at the least height, so the widths and heights are each varied
        // alone.
        for (QSize size : {QSize(582, 371), QSize(760, 500), QSize(1200, 800), QSize(900, 371)}) {
            page.resize(size);
            QApplication::processEvents();
            QList<QWidget*> shown;
            // Only direct children are compared. Widgets nested deeper are placed inside these
            // ones.
            for (QWidget* w : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    shown << w;
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const QRect a = shown[i]->geometry();
                QVERIFY2(page.rect().contains(a), qPrintable(shown[i]->objectName()));
                for (qsizetype j = i + 1; j < shown.size(); ++j)
                    QVERIFY2(!a.intersects(shown[j]->geometry()),
                             qPrintable(QString("%1 and %2 overlap at %3x%4")
                                            .arg(shown[i]->objectName(), shown[j]->objectName())
                                            .arg(size.width())
                                            .arg(size.height())));
            }
            // Every button's caption fits at this scale.
            for (QPushButton* b : page.findChildren<QPushButton*>())
                if (b->isVisible())
                    QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(),
                             qPrintable(b->objectName()));
            // The list and the editors take the extra height.
            QCOMPARE(page.LstParameters->height(), 244 + page.height() - 371);
        }
    }

    // "Preview" ticked in a window too narrow for it: the page says why nothing shows.
    void aPreviewWithoutRoomSaysWhy_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the page's own width") << 582 << false;
        // 781 and 782 bracket the least width for a preview, which is also the number the
        // hidden-preview label gives.
        QTest::newRow("just too narrow") << 781 << false;
        QTest::newRow("a narrow preview") << 782 << true;
        QTest::newRow("wide") << 1200 << true;
    }
    void aPreviewWithoutRoomSaysWhy() {
        QFETCH(int, width);
        QFETCH(bool, shown);
        PageFixture f(ThreeValues(), kPage);
        ui::FrmScript& page = f.page();
        QVERIFY(page.ChkPreview->isChecked());
        page.resize(width, 500);
        QApplication::processEvents();
        QCOMPARE(page.Preview && page.Preview->isVisible(), shown);
        QCOMPARE(page.LblPreviewHidden->isVisible(), !shown);
        if (!shown) {
            QVERIFY(page.LblPreviewHidden->text().contains("too narrow"));
            QVERIFY(page.LblPreviewHidden->text().contains("782"));
            // Switched off, there is nothing to explain.
            QTest::mouseClick(page.ChkPreview, Qt::LeftButton, {},
                              QPoint(6, page.ChkPreview->height() / 2));
            QVERIFY(!page.ChkPreview->isChecked());
            QVERIFY(!page.LblPreviewHidden->isVisible());
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::EnableTestMessages();
    // "--geometry-only" runs the size checks alone (for the run at twice the scale).
    const bool geometryOnly = argc > 1 && QByteArray(argv[argc - 1]) == "--geometry-only";
    if (geometryOnly)
        --argc;
    PageGeometryTest geometry;
    // qExec returns nonzero when a test fails. OR-ing the suites' results gives a nonzero exit if
    // any of them failed.
    int failed = QTest::qExec(&geometry, argc, argv);
    if (!geometryOnly) {
        LivePreviewTest preview;
        failed |= QTest::qExec(&preview, argc, argv);
        PreviewRefreshTest refresh;
        failed |= QTest::qExec(&refresh, argc, argv);
    }
    return failed;
}

#include "test_live_preview.moc"
