/*
 * Tests for DoIt, which applies the workspace's current effect to the sample page and writes the
 * result according to the output option. Preview fills an emptied output folder, or the request's
 * own area, with result.htm and the external files. Copy also puts the result beside the page as
 * name_1. Overwrite replaces the page, but only after confirmation. The fixture writes the page
 * and points ws.SampleFile at it, and each test adds an effect with AddScript before calling Run
 * or DoIt. The checks compare exact bytes, and they also check which files must stay as they were
 * when a run is declined or refused.
 */
#include "attach/do_it.h"
#include "attach_fixture.h"

#include "common/files.h"

namespace pelto {
namespace {

namespace fs = std::filesystem;
using test::Item;

// Each test starts from site/index.htm holding pageText, with ws.SampleFile pointing at it. The
// output folder is home/output.
class DoItTest : public test::AttachFixture {
protected:
    fs::path site;
    fs::path page;
    // The page uses CRLF endings. Tests that expect the page to be untouched compare it byte for
    // byte against this text.
    const std::string pageText = "<html>\r\n<head>\r\n</head>\r\n<body>x</body>\r\n</html>\r\n";

    void SetUp() override {
        AttachFixture::SetUp();
        site = home.path() / "site";
        page = site / "index.htm";
        home.WriteFile("site/index.htm", pageText);
        // This is set only after the page is written, so DoIt finds a real file. Tests that need
        // another page reassign it.
        ws.SampleFile = page.string();
    }

    // Leaving confirmOverwrite as a fixed answer means Overwrite runs proceed or decline without
    // prompting. The repeat count defaults to 0.
    Result<DoItOutcome> Run(OutputOption option, int16_t repeat = 0, bool answer = true) {
        DoItRequest request;
        request.option = option;
        request.repeat = repeat;
        request.confirmOverwrite = [answer] { return answer; };
        return DoIt(ws, request);
    }

    // Both Copy and Overwrite runs still leave result.htm here, so several tests compare the page
    // or copy against Out("result.htm").
    fs::path Out(const std::string& name) const { return home.path() / "output" / name; }
};

// With repeat 0, the external file named x.js is written as 0x.js, and the script tag refers to
// the same name.
TEST_F(DoItTest, PreviewBuildsTheResultInAnEmptiedOutputFolder) {
    AddScript("fx", {{"Head", "<script src=\"\xAE"
                              "App,SCRIPTREPEAT\xAF"
                              "x.js\"></script>"},
                     {"External",
                      "var n=\xAE"
                      "App,INTSEQUENCE\xAF;",
                      "x.js"}});
    home.WriteFile("output/stale.txt", "old");
    // Because stale.txt existed before the run and is gone afterwards, the run must have emptied
    // the folder.
    auto outcome = Run(OutputOption::Preview);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text();
    EXPECT_EQ(outcome->pageToOpen, Out("result.htm").string());
    EXPECT_FALSE(outcome->overwriteDeclined);
    EXPECT_FALSE(fs::exists(Out("stale.txt")));
    EXPECT_EQ(test::ReadAll(Out("0x.js")), "var n=1;\r\n\r\n");
    // The expected result has a line added before <html> and the script tag placed before </head>.
    // It also has two CRLF appended after the page's last line.
    EXPECT_EQ(
        test::ReadAll(Out("result.htm")),
        "<!--2erghdf45yrfx-->\r\n<html>\r\n<head>\r\n<script src=\"0x.js\"></script></head>\r\n"
        "<body>x</body>\r\n</html>\r\n\r\n\r\n");
    EXPECT_EQ(test::ReadAll(page), pageText);
    EXPECT_FALSE(fs::exists(site / "0x.js"));
    // Preview does not advance the workspace's repeat counter.
    EXPECT_EQ(ws.ScriptRepeat, 0);
}

TEST_F(DoItTest, PreviewIntoAFolderOfItsOwnLeavesTheOutputFolderAlone) {
    // Not "once": the external file's name starts with the repeat count.
    AddScript("fx", {{"Head", "<script src=\"0x.js\"></script>"}, {"External", "var a;", "x.js"}});
    home.WriteFile("output/kept.txt", "kept");
    home.WriteFile("preview/stale.htm", "old");
    DoItRequest request;
    request.option = OutputOption::Preview;
    // Setting outputArea sends the preview to home/preview. Home/output is neither emptied nor
    // written.
    request.outputArea = home.path() / "preview";
    auto outcome = DoIt(ws, request);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text();
    EXPECT_EQ(outcome->pageToOpen, (home.path() / "preview" / "result.htm").string());
    EXPECT_FALSE(fs::exists(home.path() / "preview" / "stale.htm"));
    EXPECT_EQ(test::ReadAll(home.path() / "preview" / "0x.js"), "var a;\r\n\r\n");
    EXPECT_EQ(test::ReadAll(Out("kept.txt")), "kept");
    EXPECT_FALSE(fs::exists(Out("result.htm")));
    EXPECT_FALSE(fs::exists(site / "0x.js"));
    EXPECT_EQ(test::ReadAll(page), pageText);

    // A page inside that folder would be deleted by the run: refused as for the output folder.
    home.WriteFile("preview/index.htm", pageText);
    // The page now lies in the preview area that the run would empty, so it is refused the same
    // way as a page in the output folder.
    ws.SampleFile = (home.path() / "preview" / "index.htm").string();
    auto refused = DoIt(ws, request);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("choose a page outside it"), std::string::npos);
    EXPECT_TRUE(fs::exists(home.path() / "preview" / "index.htm"));
}

// Unchanged output files are kept in place, so anything holding them keeps the same file.
TEST_F(DoItTest, AnOutputFileWithTheSameBytesIsKeptAnyOtherIsWrittenAnew) {
    AddScript("fx", {{"Head", "<script src=\"0x.js\"></script>"}, {"External", "var a;", "x.js"}});
    const std::string js = "var a;\r\n\r\n";
    ASSERT_TRUE(Run(OutputOption::Preview).ok());
    // A second name keeps the first file's inode from being given to a new one.
    const fs::path witness = home.path() / "witness.js";
    // If the run removed and recreated 0x.js, the new file would be a different inode. Keeping
    // this second name stops that inode from being reused, so the equivalence check cannot pass by
    // chance.
    fs::create_hard_link(Out("0x.js"), witness);

    // The same bytes: the file is left as it is (not removed and made again).
    auto again = Run(OutputOption::Preview);
    ASSERT_TRUE(again.ok()) << again.error().text();
    EXPECT_TRUE(fs::equivalent(Out("0x.js"), witness));
    EXPECT_EQ(test::ReadAll(Out("0x.js")), js);

    // Other bytes, or a link (even to the same bytes), give a new file; what a link led to
    // is not written.
    home.WriteFile("elsewhere/0x.js", js);
    const fs::path elsewhere = home.path() / "elsewhere" / "0x.js";
    // Case false replaces 0x.js with other bytes. Case true makes it a symlink to a file with the
    // right bytes. Both runs must end with a regular file holding js.
    for (const bool link : {false, true}) {
        fs::remove(Out("0x.js"));
        if (link)
            fs::create_symlink(elsewhere, Out("0x.js"));
        else
            home.WriteFile("output/0x.js", "var tampered;");
        auto run = Run(OutputOption::Preview);
        ASSERT_TRUE(run.ok()) << run.error().text();
        EXPECT_FALSE(fs::is_symlink(Out("0x.js"))) << link;
        EXPECT_EQ(test::ReadAll(Out("0x.js")), js) << link;
    }
    // The symlink's target still has its bytes, so the run removed the link rather than writing
    // through it.
    EXPECT_EQ(test::ReadAll(elsewhere), js);
}

// The external file lands beside the page as lib.js, without the repeat-count prefix seen in
// 0x.js. The result page itself is not copied there under its output name.
TEST_F(DoItTest, CopyPutsTheResultBesideThePageAsIndex1) {
    AddScript("fx", {{"Body_End", "<p>y</p>"}, {"External", "ext", "lib.js", 1, 1}});
    auto outcome = Run(OutputOption::Copy);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text();
    EXPECT_EQ(outcome->pageToOpen, (site / "index_1.htm").string());
    const std::string result = test::ReadAll(Out("result.htm"));
    EXPECT_EQ(test::ReadAll(site / "index_1.htm"), result);
    EXPECT_NE(result.find("x<p>y</p></body>"), std::string::npos);
    EXPECT_EQ(test::ReadAll(site / "lib.js"), "ext\r\n\r\n");
    EXPECT_FALSE(fs::exists(site / "result.htm"));
    EXPECT_EQ(test::ReadAll(page), pageText);

    // Applying again replaces the first copy.
    ws.Library[1].Name = "changed";
    ASSERT_TRUE(Run(OutputOption::Copy).ok());
    EXPECT_EQ(test::ReadAll(site / "index_1.htm"), test::ReadAll(Out("result.htm")));
}

// The copy shares its bytes with the output folder's result page, yet stays the user's
// file: it keeps its permissions, outlives the next emptying of the output folder, and
// a copy that is a symbolic link is refused, not written through.
TEST_F(DoItTest, CopyKeepsPermissionsOutlivesTheOutputFolderAndRefusesALink) {
    AddScript("fx", {{"Body_End", "<p>y</p>"}});
    ASSERT_TRUE(Run(OutputOption::Copy).ok());
    const fs::path copy = site / "index_1.htm";
    // These narrower permissions are set before the second Copy run, and they must survive it.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    ws.Library[1].Name = "changed";
    ASSERT_TRUE(Run(OutputOption::Copy).ok());
    const std::string result = test::ReadAll(Out("result.htm"));
    EXPECT_EQ(test::ReadAll(copy), result);
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Another page empties and refills the output folder; the copy stays as it was.
    home.WriteFile("site/index.htm", "<body>other</body>");
    // A different page now yields a different result.htm, yet the copy keeps the old bytes, so it
    // does not share a file with the output folder.
    ASSERT_TRUE(Run(OutputOption::Preview).ok());
    EXPECT_NE(test::ReadAll(Out("result.htm")), result);
    EXPECT_EQ(test::ReadAll(copy), result);

    // A copy whose name is a link is not written through: the run stops, saying so.
    fs::remove(copy);
    home.WriteFile("elsewhere/real.htm", "old");
    // Here index_1.htm is a symlink to elsewhere/real.htm. The run must fail, leave the link, and
    // leave "old" in its target.
    fs::create_symlink(home.path() / "elsewhere" / "real.htm", copy);
    auto refused = Run(OutputOption::Copy);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text().find("is a symbolic link"), std::string::npos)
        << refused.error().text();
    EXPECT_TRUE(fs::is_symlink(copy));
    EXPECT_EQ(test::ReadAll(home.path() / "elsewhere" / "real.htm"), "old");
}

// A page of several megabytes goes the same way as a short one, byte for byte.
TEST_F(DoItTest, ALongPageGivesTheSameBytes) {
    AddScript("fx", {{"Body_End", "<p>y</p>"}});
    std::string body;
    // The loop appends lines until the body reaches 3 MiB (3u << 20 bytes).
    while (body.size() < (3u << 20))
        body += "<p>Some text with a <a href=\"x.htm\">link</a>.</p>\r\n";
    const std::string longPage = "<html>\r\n<body>\r\n" + body + "</body>\r\n</html>\r\n";
    home.WriteFile("site/index.htm", longPage);
    ASSERT_TRUE(Run(OutputOption::Copy).ok());
    std::string expected = longPage;
    // The expected bytes are built the same way as for a short page: the part goes before the last
    // </body>, the leading line goes in front, and two CRLF go at the end.
    expected.insert(expected.rfind("</body>"), "<p>y</p>");
    expected = "<!--2erghdf45yrfx-->\r\n" + expected + "\r\n\r\n";
    // EXPECT_TRUE on == is used instead of EXPECT_EQ so that a failure does not print megabytes of
    // text.
    EXPECT_TRUE(test::ReadAll(site / "index_1.htm") == expected);
    EXPECT_TRUE(test::ReadAll(Out("result.htm")) == expected);
}

TEST_F(DoItTest, CopyNameUsesTheFileNameNotADottedFolder) {
    AddScript("fx", {{"Body_End", "!"}});
    home.WriteFile("my.site/page", "<body></body>");
    ws.SampleFile = (home.path() / "my.site" / "page").string();
    auto outcome = Run(OutputOption::Copy);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text();
    // The page name has no extension, so _1 is appended to the whole name. The dot in my.site is
    // not taken as the start of an extension.
    EXPECT_EQ(outcome->pageToOpen, (home.path() / "my.site" / "page_1").string());
    EXPECT_TRUE(fs::exists(home.path() / "my.site" / "page_1"));
    EXPECT_FALSE(fs::exists(home.path() / "my_1.site"));
}

TEST_F(DoItTest, OverwriteDeclinedLeavesThePageAndItsFolder) {
    AddScript("fx", {{"Body_End", "!"}, {"External", "e", "e.js"}});
    // A callback that answers false and a missing callback both count as declined. In either case,
    // result.htm is still built in the output folder.
    for (bool withCallback : {true, false}) {
        DoItRequest request;
        request.option = OutputOption::Overwrite;
        if (withCallback)
            request.confirmOverwrite = [] { return false; };
        auto outcome = DoIt(ws, request);
        ASSERT_TRUE(outcome.ok()) << outcome.error().text();
        EXPECT_TRUE(outcome->overwriteDeclined);
        EXPECT_TRUE(outcome->pageToOpen.empty());
        EXPECT_EQ(test::ReadAll(page), pageText);
        EXPECT_FALSE(fs::exists(site / "0e.js"));
        EXPECT_NE(test::ReadAll(Out("result.htm")).find("x!</body>"), std::string::npos);
    }
}

TEST_F(DoItTest, OverwriteConfirmedReplacesThePage) {
    AddScript("fx", {{"Body_End", "!"}, {"External", "e", "e.js"}});
    auto outcome = Run(OutputOption::Overwrite, 0, true);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text();
    EXPECT_EQ(outcome->pageToOpen, page.string());
    EXPECT_EQ(test::ReadAll(page), test::ReadAll(Out("result.htm")));
    EXPECT_EQ(test::ReadAll(site / "0e.js"), "e\r\n\r\n");
}

TEST_F(DoItTest, PageInTheOutputFolderIsRefused) {
    AddScript("fx", {{"Body_End", "!"}});
    home.WriteFile("output/mine.htm", pageText);
    // A "." in the path still places the page inside the output folder, so the comparison must
    // work on normalized paths.
    ws.SampleFile = (home.path() / "output" / "." / "mine.htm").string();
    auto outcome = Run(OutputOption::Preview);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().message.find("output folder"), std::string::npos);
    EXPECT_EQ(test::ReadAll(Out("mine.htm")), pageText);
}

TEST_F(DoItTest, PageWithoutTheNeededTagGivesNoOutputPage) {
    // The External part comes before the failing Head part, yet neither 0e.js nor result.htm is
    // written. The error quotes the missing tag and names the effect.
    AddScript("fx", {{"External", "e", "e.js"}, {"Head", "!"}});
    home.WriteFile("site/index.htm", "<body></body>");
    auto outcome = Run(OutputOption::Overwrite);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().message.find("\"</HEAD\""), std::string::npos);
    EXPECT_NE(outcome.error().message.find("Effect fx"), std::string::npos);
    EXPECT_FALSE(fs::exists(Out("result.htm")));
    EXPECT_FALSE(fs::exists(Out("0e.js")));
    EXPECT_EQ(test::ReadAll(page), "<body></body>");
}

TEST_F(DoItTest, RequestsOutsideTheirRangeAreRefused) {
    AddScript("fx", {});
    // A repeat of 26 and a repeat of -1 are both refused.
    EXPECT_FALSE(Run(OutputOption::Preview, 26).ok());
    EXPECT_FALSE(Run(OutputOption::Preview, -1).ok());
    ws.SampleFile = (site / "missing.htm").string();
    auto missing = Run(OutputOption::Preview);
    ASSERT_FALSE(missing.ok());
    // A missing page gives an error whose file is the page's path.
    EXPECT_EQ(missing.error().file, ws.SampleFile);
    ws.SampleFile = page.string();
    ws.CurrentScriptIndex = 0;
    // Effect index 0 is refused.
    EXPECT_FALSE(Run(OutputOption::Preview).ok());
}

TEST_F(DoItTest, ExternalFileNamedLikeThePageIsNotCopiedOverIt) {
    // An external file named like the page would overwrite it in Copy mode. The run fails, and the
    // page keeps its bytes.
    AddScript("fx", {{"External", "evil", "index.htm", 1, 1}});
    auto outcome = Run(OutputOption::Copy);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(test::ReadAll(page), pageText);
}

// Two effects chained on one page, then the first applied a second time.
TEST_F(DoItTest, TwoEffectsAndASecondApplicationGiveExactBytes) {
    // M is the fixture's onload marker, and every expected onload block contains it.
    const std::string M = test::kOnloadMarker;
    const int16_t one = AddScript("one", {{"Head", "<script>var \xAEVar,count\xAF=\xAE"
                                                   "App,INTSEQUENCE\xAF;</script>"},
                                          {"Onload_Handler", "init\xAE"
                                                             "App,SCRIPTREPEAT\xAF();"},
                                          {"Body_End", "<div>common</div>", "", 1, 1}});
    const int16_t two = AddScript("two", {{"Onload_Handler", "two();"}});

    ws.CurrentScriptIndex = one;
    // The first run, with repeat 0, gives var one1=1 and init0(). The div is added before </body>.
    ASSERT_TRUE(Run(OutputOption::Overwrite, 0).ok());
    const std::string r1 =
        "<!--2erghdf45yrone-->\r\n<html>\r\n<head>\r\n<script>var one1=1;</script>"
        "\r\n<script>L{\r\n\r\n" +
        M +
        "\r\ninit0();\r\n}</script>\r\n</head>\r\n"
        "<body>x<div>common</div></body>\r\n</html>\r\n\r\n\r\n";
    ASSERT_EQ(test::ReadAll(page), r1);

    ws.CurrentScriptIndex = two;
    // The second effect puts its own leading line in front. Its two(); goes into the same onload
    // block, before init0(). The end gains two more CRLF.
    ASSERT_TRUE(Run(OutputOption::Overwrite, 0).ok());
    const std::string r2 = "<!--2erghdf45yrtwo-->\r\n<!--2erghdf45yrone-->\r\n<html>\r\n<head>\r\n"
                           "<script>var one1=1;</script>\r\n<script>L{\r\n\r\n\r\n" +
                           M +
                           "\r\ntwo();\r\ninit0();\r\n}</script>\r\n</head>\r\n"
                           "<body>x<div>common</div></body>\r\n</html>\r\n\r\n\r\n\r\n\r\n";
    ASSERT_EQ(test::ReadAll(page), r2);

    ws.CurrentScriptIndex = one;
    // A third run, with repeat 1, adds init1() in front of the others in the onload block. It also
    // adds one101=2 in a new script before </head>. The div still appears only once.
    ASSERT_TRUE(Run(OutputOption::Overwrite, 1).ok());
    const std::string r3 =
        "<!--2erghdf45yrone-->\r\n<!--2erghdf45yrtwo-->\r\n<!--2erghdf45yrone-->\r\n"
        "<html>\r\n<head>\r\n<script>var one1=1;</script>\r\n<script>L{\r\n\r\n\r\n\r\n" +
        M +
        "\r\ninit1();\r\ntwo();\r\ninit0();\r\n}</script>\r\n"
        "<script>var one101=2;</script></head>\r\n"
        "<body>x<div>common</div></body>\r\n</html>\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(test::ReadAll(page), r3);
}

} // namespace
} // namespace pelto
