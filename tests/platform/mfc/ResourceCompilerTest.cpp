// The resource compiler on inline scripts: strings and their escapes, languages, the
// preprocessor, version information, data resources, and the errors of malformed scripts.
#include <gtest/gtest.h>

#include <map>

#include "Generator.h"
#include "Parser.h"

namespace {

// Records each warning as "file:line: message" in arrival order, the form the warning tests
// compare against.
struct Collected : rc::Diagnostics {
    std::vector<std::string> warnings;
    void warning(const rc::Location& where, const std::string& message) override {
        warnings.push_back(where.file + ":" + std::to_string(where.line) + ": " + message);
    }
};

// Compiles script (as /src/test.rc) with extra in-memory files.
rc::Model compileText(const std::string& script, Collected* diagnostics = nullptr,
                      std::map<std::string, std::string> files = {}) {
    // The script is stored last, so an entry for /src/test.rc in files is replaced by the script
    // itself, while other paths such as /src/resource.h stay available to its #include lines.
    rc::Options options;
    options.memoryFiles = std::move(files);
    options.memoryFiles["/src/test.rc"] = script;
    // Used when the caller passes no collector: warnings are still accepted but go away with this
    // temporary.
    Collected local;
    return rc::compile("/src/test.rc", options, diagnostics ? *diagnostics : local);
}

// Keys by id alone, so strings with one id in two languages collapse to whichever comes last in
// model.strings; the language test reads model.strings directly for that reason.
std::map<uint32_t, std::wstring> strings(const rc::Model& model) {
    std::map<uint32_t, std::wstring> out;
    for (const auto& s : model.strings)
        out[s.id] = s.text;
    return out;
}

// Covers a leading \n, an optional comma after the id, doubled quotes and backslash-quote both
// giving a quote, octal \101 and hex \x42 giving A and B, a wide literal whose \x takes four
// digits, adjacent literals joined, a bare % left alone, and an empty string that is still
// defined.
TEST(MfcResourceCompilerTest, StringTableTextsAndEscapes) {
    const rc::Model model = compileText(
        "STRINGTABLE\n"
        "BEGIN\n"
        "  1 \"\\nSpecify insertion point:\"\n"
        "  2, \"tab\\there\"\n"
        "  3 \"say \"\"hi\"\" and \\\"bye\\\"\"\n"
        "  4 \"back\\\\slash \\101\\x42 \\a\"\n"
        "  5 L\"wide \\x0105\" \" and \" \"joined\"\n"
        "  6 \"100% sure\"\n"
        "  7 \"\"\n"
        "END\n");
    const auto s = strings(model);
    EXPECT_EQ(s.at(1), L"\nSpecify insertion point:");
    EXPECT_EQ(s.at(2), L"tab\there");
    EXPECT_EQ(s.at(3), L"say \"hi\" and \"bye\"");
    EXPECT_EQ(s.at(4), L"back\\slash AB \a");
    EXPECT_EQ(s.at(5), L"wide \x0105 and joined");
    EXPECT_EQ(s.at(6), L"100% sure");
    EXPECT_EQ(s.at(7), L"");
}

// resource.h holds a line comment, a macro defined through another macro with a trailing block
// comment, and a C declaration that must be ignored. IDS_B expands to 62000+1, and the
// parenthesised (IDS_A + 10) is evaluated as an expression, giving 62010. The two system headers
// are not among the in-memory files, yet including them does not fail.
TEST(MfcResourceCompilerTest, IdentifiersComeFromIncludedHeaders) {
    const rc::Model model = compileText(
        "#include \"resource.h\"\n"
        "#include \"afxres.h\"\n"
        "#include <windows.h>\n"
        "STRINGTABLE BEGIN IDS_A \"a\" IDS_B \"b\" (IDS_A + 10) \"c\" END\n",
        nullptr,
        {{"/src/resource.h", "// ids\n#define IDS_A 62000\n#define IDS_B IDS_A+1 /* next */\nint notForTheScript;\n"}});
    const auto s = strings(model);
    EXPECT_EQ(s.at(62000), L"a");
    EXPECT_EQ(s.at(62001), L"b");
    EXPECT_EQ(s.at(62010), L"c");
}

// A LANGUAGE statement holds for later resources, while one inside a STRINGTABLE header applies to
// that table only. The last table therefore returns to 1045 from the statement before it, and
// reusing id 1 there is no duplicate because its language differs from the first table's.
TEST(MfcResourceCompilerTest, LanguageStatementsSetTheLanguageOfWhatFollows) {
    const rc::Model model = compileText(
        "STRINGTABLE BEGIN 1 \"default\" END\n"
        "LANGUAGE LANG_POLISH, SUBLANG_DEFAULT\n"
        "STRINGTABLE BEGIN 2 \"polish\" END\n"
        "LANGUAGE 0x15, 0x01\n"
        "STRINGTABLE LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_UK BEGIN 3 \"british\" END\n"
        "STRINGTABLE BEGIN 1 \"same id, other language\" END\n");
    ASSERT_EQ(model.strings.size(), 4u);
    // With no LANGUAGE statement yet, the default is 0x0409.
    EXPECT_EQ(model.strings[0].language, 0x0409);
    // LANG_POLISH with SUBLANG_DEFAULT packs as (1 << 10) | 0x15 = 0x415 = 1045, the same value
    // the numeric form 0x15, 0x01 gives.
    EXPECT_EQ(model.strings[1].language, 1045);
    EXPECT_EQ(model.strings[2].language, 0x0809);
    EXPECT_EQ(model.strings[3].language, 1045);
}

// The #if branch is taken, so the #elif is skipped although its condition is true; SUM(TWO, 1)
// expands to ((2) + (1)) = 3 as a string id. APSTUDIO_INVOKED and _DEBUG are undefined, so the
// TEXTINCLUDE is dropped and the release table is kept, its backslash-newline joining the two
// literals. After #undef the #error branch is skipped.
TEST(MfcResourceCompilerTest, ConditionalsAndMacros) {
    const rc::Model model = compileText(
        "#define TWO 2\n"
        "#define SUM(a, b) ((a) + (b))\n"
        "#if defined(TWO) && TWO * 2 == 4\n"
        "STRINGTABLE BEGIN SUM(TWO, 1) \"three\" END\n"
        "#elif 1\n"
        "STRINGTABLE BEGIN 50 \"not this\" END\n"
        "#endif\n"
        "#ifdef APSTUDIO_INVOKED\n"
        "1 TEXTINCLUDE BEGIN \"resource.h\\0\" END\n"
        "#else\n"
        "#ifndef _DEBUG\n"
        "STRINGTABLE BEGIN 4 \"release\" \\\n"
        "  \" continued\" END\n"
        "#endif\n"
        "#endif\n"
        "#undef TWO\n"
        "#ifdef TWO\n"
        "#error TWO should be gone\n"
        "#endif\n"
        "LANGUAGE MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT) & 0x3ff, SUBLANG_DEFAULT\n"
        "STRINGTABLE BEGIN 5 \"made\" END\n");
    const auto s = strings(model);
    EXPECT_EQ(s.at(3), L"three");
    EXPECT_EQ(s.count(50), 0u);
    EXPECT_EQ(s.at(4), L"release continued");
    // MAKELANGID gives 0x415, masking with 0x3ff leaves 0x15, and pairing that with
    // SUBLANG_DEFAULT again yields 1045.
    EXPECT_EQ(model.strings.back().language, 1045);
}

// FILEFLAGSMASK carries an L suffix, and the symbolic FILEOS and FILETYPE names must resolve to
// numbers. The body has a StringFileInfo block holding one table of two values, and a VarFileInfo
// block.
TEST(MfcResourceCompilerTest, VersionInformation) {
    const rc::Model model = compileText(
        "VS_VERSION_INFO VERSIONINFO\n"
        " FILEVERSION 2023,0,1,0\n"
        " PRODUCTVERSION 2023,0,1\n"
        " FILEFLAGSMASK 0x3fL\n"
        " FILEOS VOS_NT_WINDOWS32\n"
        " FILETYPE VFT_DLL\n"
        "BEGIN\n"
        "  BLOCK \"StringFileInfo\"\n"
        "  BEGIN\n"
        "    BLOCK \"041504b0\"\n"
        "    BEGIN\n"
        "      VALUE \"FileDescription\", \"Tavrix, Language pack EN\"\n"
        "      VALUE \"FileVersion\", \"2023.0.1.0\\0\"\n"
        "    END\n"
        "  END\n"
        "  BLOCK \"VarFileInfo\" BEGIN VALUE \"Translation\", 0x415, 1200, 0x10002L END\n"
        "END\n");
    ASSERT_EQ(model.versions.size(), 1u);
    const rc::VersionResource& v = model.versions[0];
    EXPECT_TRUE(v.name.isId);
    // VS_VERSION_INFO is taken as the numeric name 1, not as a text name.
    EXPECT_EQ(v.name.id, 1u);
    EXPECT_EQ(v.fileVersion[0], 2023);
    EXPECT_EQ(v.fileVersion[2], 1);
    // PRODUCTVERSION lists only three parts, so the fourth is zero.
    EXPECT_EQ(v.productVersion[3], 0);
    EXPECT_EQ(v.fileOS, 0x40004u);
    EXPECT_EQ(v.fileType, 2u);
    ASSERT_EQ(v.children.size(), 2u);
    // children[0] is the StringFileInfo block; its first child is the 041504b0 table, whose values
    // keep script order.
    const rc::VersionNode& table = v.children[0].children.at(0);
    EXPECT_EQ(table.key, L"041504b0");
    EXPECT_EQ(table.children.at(0).text, L"Tavrix, Language pack EN");
    EXPECT_EQ(table.children.at(1).text, L"2023.0.1.0");  // the explicit terminator is dropped
    // Each Translation number becomes 16-bit words. 0x415 and 1200 take one word each, and the
    // long 0x10002L is stored as two words, low word first: 0x0002, then 0x0001.
    EXPECT_EQ(v.children[1].children.at(0).words, (std::vector<uint16_t>{0x415, 1200, 0x0002, 0x0001}));
}

TEST(MfcResourceCompilerTest, DataResourcesFromListsAndFiles) {
    // A minimal bitmap file: the 14-byte file header ("BM" plus twelve zero bytes), then a 4-byte
    // size field of 40, 36 more header bytes and one 4-byte pixel.
    std::string bmp = "BM";
    bmp.append(12, '\0');
    bmp += std::string("\x28\0\0\0", 4);
    bmp.append(36 + 4, 'p');  // the rest of the header and one pixel
    // Ten bytes: an icon directory header (reserved 0, type 1, count 1) followed by filler.
    const std::string ico("\0\0\1\0\1\0rest", 10);
    const rc::Model model = compileText(
        "10 RCDATA BEGIN 1, 0x0203, 0x04050607L, \"ab\", L\"c\" END\n"
        "IDB_LOGO BITMAP \"res\\\\logo.bmp\"\n"
        "IDI_APP ICON DISCARDABLE \"res/app.ico\"\n"
        "7 PNG \"res\\\\logo.bmp\"\n",
        nullptr, {{"/src/res/logo.bmp", bmp}, {"/src/res/app.ico", ico}});
    ASSERT_EQ(model.data.size(), 4u);
    EXPECT_EQ(model.data[0].type.id, 10u);
    // A bare number is stored little-endian in two bytes and an L number in four: 1 gives 1,0,
    // 0x0203 gives 3,2, and 0x04050607L gives 7,6,5,4. Neither literal gets a terminator; the wide
    // L"c" becomes its UTF-16 unit as 'c', 0.
    EXPECT_EQ(model.data[0].bytes, (std::vector<unsigned char>{1, 0, 3, 2, 7, 6, 5, 4, 'a', 'b', 'c', 0}));
    // No header defines IDB_LOGO, so the name stays text instead of becoming an id.
    EXPECT_FALSE(model.data[1].name.isId);
    EXPECT_EQ(model.data[1].name.text, L"IDB_LOGO");
    EXPECT_EQ(model.data[1].bytes.size(), bmp.size() - 14);  // without the file header
    // ICON is stored under numeric type 14 with the file bytes kept whole, and the DISCARDABLE
    // option is accepted.
    EXPECT_EQ(model.data[2].type.id, 14u);
    EXPECT_EQ(model.data[2].bytes.size(), ico.size());
    // An unknown type keyword such as PNG becomes a text type. Its file is copied without
    // stripping a header, so the size equals the full bitmap.
    EXPECT_FALSE(model.data[3].type.isId);
    EXPECT_EQ(model.data[3].type.text, L"PNG");
    EXPECT_EQ(model.data[3].bytes.size(), bmp.size());
}

TEST(MfcResourceCompilerTest, UnknownResourcesAreSkippedWithAWarning) {
    Collected diagnostics;
    const rc::Model model = compileText(
        "IDD_X DIALOGEX 0, 0, 100, 50\n"
        "STYLE DS_SETFONT | WS_POPUP\n"
        "CAPTION \"BEGIN is a word here\"\n"
        "FONT 8, \"MS Shell Dlg\"\n"
        "BEGIN\n"
        "  PUSHBUTTON \"OK\", IDOK, 1, 1, 50, 14\n"
        "END\n"
        "IDR_MENU MENU BEGIN POPUP \"File\" BEGIN MENUITEM \"Exit\", 1 END END\n"
        "STRINGTABLE BEGIN 1 \"after \\q\" END\n",
        &diagnostics);
    ASSERT_EQ(diagnostics.warnings.size(), 2u);
    EXPECT_EQ(diagnostics.warnings[0], "/src/test.rc:8: MENU resources are not compiled; skipped");
    // rfind from position 0 checks only that the warning starts with this prefix, leaving the rest
    // of the message open.
    EXPECT_EQ(diagnostics.warnings[1].rfind("/src/test.rc:9: unknown escape", 0), 0u);
    ASSERT_EQ(model.dialogs.size(), 1u);
    EXPECT_EQ(model.dialogs[0].caption, L"BEGIN is a word here");
    EXPECT_EQ(strings(model).at(1), L"after \\q");
}

// Covers the dialog header, the optional statements, and the class and default styles that each
// control keyword implies.
TEST(MfcResourceCompilerTest, DialogTemplatesWithDefaultStyles) {
    const rc::Model model = compileText(
        "#define IDC_LIST 20001\n"
        "20001 DIALOGEX 0, 0, 787, 407\n"
        "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
        "CAPTION \"Tavrix\"\n"
        "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1\n"
        "BEGIN\n"
        "    DEFPUSHBUTTON   \"Insert\", IDOK, 730, 391, 50, 14\n"
        "    PUSHBUTTON      \"Close\", IDCANCEL, 661, 391, 50, 14, NOT WS_TABSTOP\n"
        "    CONTROL         \"\", IDC_LIST, \"SysListView32\", LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | "
        "WS_BORDER | WS_TABSTOP, 117, 2, 91, 74\n"
        "    CONTROL         \"\", 20003, STATIC, SS_CENTERIMAGE | SS_SUNKEN, 637, 2, 143, 124, WS_EX_CLIENTEDGE\n"
        "    EDITTEXT        20005, 718, 284, 62, 14, ES_AUTOHSCROLL\n"
        "    LTEXT           \"Global scale\", IDC_STATIC, 637, 287, 74, 8\n"
        "    GROUPBOX        \"Find\", 20010, 2, 2, 113, 64\n"
        "    COMBOBOX        20017, 2, 74, 109, 30, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP\n"
        "    ICON            IDI_SIGN, -1, 4, 4\n"
        "END\n"
        "2 DIALOG 1, 2, 30, 40\n"
        "CAPTION \"Old\"\n"
        "BEGIN\n"
        "END\n");
    ASSERT_EQ(model.dialogs.size(), 2u);
    const rc::DialogResource& d = model.dialogs[0];
    EXPECT_EQ(d.name.id, 20001u);
    EXPECT_TRUE(d.extended);
    // DS_SETFONT 0x40, DS_MODALFRAME 0x80, WS_POPUP 0x80000000, WS_CAPTION 0x00C00000 and
    // WS_SYSMENU 0x00080000, or'ed together from the STYLE line.
    EXPECT_EQ(d.style, 0x40u | 0x80u | 0x80000000u | 0x00C00000u | 0x00080000u);
    EXPECT_EQ(d.cx, 787);
    EXPECT_EQ(d.cy, 407);
    EXPECT_EQ(d.caption, L"Tavrix");
    EXPECT_EQ(d.typeface, L"MS Shell Dlg");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.weight, 400);
    ASSERT_EQ(d.controls.size(), 9u);
    // WS_CHILD | WS_VISIBLE, the pair every control below is expected to carry.
    const uint32_t childVisible = 0x40000000u | 0x10000000u;
    EXPECT_EQ(d.controls[0].windowClass, L"BUTTON");
    EXPECT_EQ(d.controls[0].id, 1);
    // DEFPUSHBUTTON adds WS_TABSTOP (0x00010000) and BS_DEFPUSHBUTTON (1) to the child pair.
    EXPECT_EQ(d.controls[0].style, childVisible | 0x00010000u | 0x1u);
    EXPECT_EQ(d.controls[1].style, childVisible);  // NOT removed the default tab stop
    EXPECT_EQ(d.controls[2].windowClass, L"SysListView32");
    // IDC_LIST resolves through the #define at the top of the script.
    EXPECT_EQ(d.controls[2].id, 20001);
    // LVS_ICON is zero, so only LVS_SINGLESEL 0x4, LVS_SHOWSELALWAYS 0x8, WS_BORDER and WS_TABSTOP
    // appear beside the child pair.
    EXPECT_EQ(d.controls[2].style, childVisible | 0x0004u | 0x0008u | 0x00800000u | 0x00010000u);
    EXPECT_EQ(d.controls[2].x, 117);
    EXPECT_EQ(d.controls[2].cy, 74);
    EXPECT_EQ(d.controls[3].windowClass, L"STATIC");
    // The eleventh argument of CONTROL is the extended style, here WS_EX_CLIENTEDGE.
    EXPECT_EQ(d.controls[3].exStyle, 0x00000200u);
    EXPECT_EQ(d.controls[4].windowClass, L"EDIT");
    // EDITTEXT implies the EDIT class with WS_BORDER and WS_TABSTOP, and ES_AUTOHSCROLL (0x80) is
    // added to these.
    EXPECT_EQ(d.controls[4].style, childVisible | 0x00800000u | 0x00010000u | 0x0080u);
    // IDC_STATIC resolves to -1.
    EXPECT_EQ(d.controls[5].id, -1);
    EXPECT_EQ(d.controls[5].text.text, L"Global scale");
    // The low four bits of a GROUPBOX style hold the button type 7, BS_GROUPBOX.
    EXPECT_EQ(d.controls[6].style & 0xF, 0x7u);
    EXPECT_EQ(d.controls[7].windowClass, L"COMBOBOX");
    EXPECT_EQ(d.controls[8].text.text, L"IDI_SIGN");
    // ICON takes only a position, so its width stays 0 and its text is the icon's name.
    EXPECT_EQ(d.controls[8].cx, 0);
    const rc::DialogResource& old = model.dialogs[1];
    EXPECT_FALSE(old.extended);
    EXPECT_EQ(old.style, 0x80000000u | 0x00800000u | 0x00080000u | 0x00C00000u);  // defaults and the caption
}

// Each case must throw an rc::Error whose message contains the expected text. Two cases give only
// the text after the location, so they match whatever prefix the message has.
TEST(MfcResourceCompilerTest, MalformedScriptsReportFileAndLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"STRINGTABLE BEGIN\n1 \"open\nEND\n", "/src/test.rc:2: error: unterminated string"},
        {"STRINGTABLE BEGIN\n1 \"a\"\n", "/src/test.rc:2: error: STRINGTABLE without END"},
        {"STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n",
         "/src/test.rc:3: error: string id 1 is already defined at /src/test.rc:2"},
        {"STRINGTABLE BEGIN\nIDS_NOWHERE \"a\"\nEND\n",
         "/src/test.rc:2: error: undefined identifier 'IDS_NOWHERE' in expression"},
        {"STRINGTABLE BEGIN\n70000 \"a\"\nEND\n", "/src/test.rc:2: error: string id 70000 is out of range (0..65535)"},
        {"STRINGTABLE BEGIN\n5\nEND\n", "/src/test.rc:3: error: expected the text of string 5 but found 'END'"},
        {"\n#include \"missing.h\"\n", "/src/test.rc:2: error: cannot find file 'missing.h'"},
        {"#if 1\nLANGUAGE 9, 1\n", "/src/test.rc:1: error: #if without #endif"},
        {"#endif\n", "/src/test.rc:1: error: #endif without #if"},
        {"LANGUAGE 9 1\n", "/src/test.rc:1: error: expected ','"},
        {"1 VERSIONINFO\nFILEVERSON 1\nBEGIN END\n",
         "/src/test.rc:2: error: unknown VERSIONINFO statement 'FILEVERSON'"},
        {"1 ICON \"bad.ico\"\n", "/src/test.rc:1: error: 'bad.ico' is not an icon or cursor file"},
        {"STRINGTABLE BEGIN 1 / 0 \"x\" END\n", "/src/test.rc:1: error: division by zero"},
        {"#error stop here\n", "/src/test.rc:1: error: #error stop here"},
        {"#include \"test.rc\"\n", "error: #include nested too deeply"},
        {"12ab RCDATA BEGIN END\n", "/src/test.rc:1: error: malformed number '12ab'"},
        {", oops\n", "/src/test.rc:1: error: expected a resource name or statement but found ','"},
        {"1 DIALOGEX 0, 0, 10\nBEGIN END\n", "/src/test.rc:2: error: expected ','"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n",
         "/src/test.rc:3: error: unknown dialog control 'BUTTONX'"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n", "error: dialog without END"},
        {"1 DIALOG 0, 0, 99999, 10\nBEGIN END\n", "/src/test.rc:1: error: dialog coordinate 99999 is out of range"},
    };
    for (const Case& c : cases) {
        try {
            // Every case gets /src/bad.ico with contents that are not an icon; only the ICON case
            // reads it.
            compileText(c.script, nullptr, {{"/src/bad.ico", "not an icon"}});
            // Reached only if compile returns without throwing.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const rc::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MfcResourceCompilerTest, SourcesInUtf16AndCodePages) {
    // UTF-16LE with a byte-order mark.
    const std::string text = "STRINGTABLE BEGIN 1 \"\xC4\x85\" END\n";
    // FF FE is the little-endian byte-order mark; each ASCII character is then followed by a zero
    // high byte.
    std::string utf16 = "\xFF\xFE";
    for (unsigned char c : std::string("STRINGTABLE BEGIN 1 \"")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    utf16 += "\x05\x01";  // U+0105
    for (unsigned char c : std::string("\" END\n")) {
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    EXPECT_EQ(strings(compileText(utf16)).at(1), L"\x0105");
    EXPECT_EQ(strings(compileText(text)).at(1), L"\x0105");
    // Under code page 1250 the bytes B9 and A3 give U+0105 and U+0141.
    EXPECT_EQ(strings(compileText("#pragma code_page(1250)\nSTRINGTABLE BEGIN 1 \"\xB9\xA3\" END\n")).at(1),
              L"\x0105\x0141");
    // A lone E9 followed by a quote is not valid UTF-8, and it comes out as U+00E9.
    EXPECT_EQ(strings(compileText("STRINGTABLE BEGIN 1 \"\xE9\" END\n")).at(1), L"\x00E9");
}

TEST(MfcResourceCompilerTest, GeneratedLiteralsStayExact) {
    // Quote, backslash and newline are escaped, so the generated C++ text reads back as the same
    // string.
    EXPECT_EQ(rc::wideLiteral(L"a\"b\\c\n"), "L\"a\\\"b\\\\c\\n\"");
    // A hex escape is closed before a following hex digit.
    EXPECT_EQ(rc::wideLiteral(L"\x0105"
                              L"b1"),
              "L\"\\x105\" L\"b1\"");
    // z is not a hex digit, so the literal is not split.
    EXPECT_EQ(rc::wideLiteral(L"\x0105z"), "L\"\\x105z\"");
    // The NUL becomes \x0, and because b is a hex digit the literal is split after it.
    EXPECT_EQ(rc::wideLiteral(std::wstring(L"a\0b", 3)), "L\"a\\x0\" L\"b\"");
}

}  // namespace
