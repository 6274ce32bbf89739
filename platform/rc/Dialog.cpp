// Parsing of dialog templates.
#include "Dialog.h"

#include <algorithm>
#include <cwctype>

#include "Source.h"

namespace rc {
namespace {

// Parses the body of a dialog template into a DialogResource. Parsing starts at the x coordinate:
// four bounds come first, then option statements up to BEGIN, then one control per entry up to
// END. DialogParser holds only a reference to the Preprocessor, and each helper takes tokens from
// it in the order the grammar needs. The helpers look one token ahead, so optional trailing
// arguments are read only when a comma follows. The window style is built while parsing and
// finished once all statements have been read.
constexpr uint32_t WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u, WS_CAPTION = 0x00C00000u,
                   WS_BORDER = 0x00800000u, WS_SYSMENU = 0x00080000u, WS_VSCROLL = 0x00200000u, WS_GROUP = 0x00020000u,
                   WS_TABSTOP = 0x00010000u, DS_SETFONT = 0x40u;

// Keyword-form control: its keyword, the window class stored in the control, its base style before
// WS_CHILD | WS_VISIBLE, and whether a text or name argument comes before the id.
struct ControlKind {
    const wchar_t* keyword;
    const wchar_t* windowClass;
    uint32_t style;
    bool hasText;
};

// The keyword controls with their window class and default style (WS_CHILD | WS_VISIBLE
// is added to all).
const ControlKind kControls[] = {
    {L"LTEXT", L"STATIC", 0x0000 | WS_GROUP, true},
    {L"RTEXT", L"STATIC", 0x0002 | WS_GROUP, true},
    {L"CTEXT", L"STATIC", 0x0001 | WS_GROUP, true},
    {L"ICON", L"STATIC", 0x0003, true},
    {L"PUSHBUTTON", L"BUTTON", 0x0000 | WS_TABSTOP, true},
    {L"DEFPUSHBUTTON", L"BUTTON", 0x0001 | WS_TABSTOP, true},
    {L"CHECKBOX", L"BUTTON", 0x0002 | WS_TABSTOP, true},
    {L"AUTOCHECKBOX", L"BUTTON", 0x0003 | WS_TABSTOP, true},
    {L"RADIOBUTTON", L"BUTTON", 0x0004, true},
    {L"STATE3", L"BUTTON", 0x0005 | WS_TABSTOP, true},
    {L"AUTO3STATE", L"BUTTON", 0x0006 | WS_TABSTOP, true},
    {L"GROUPBOX", L"BUTTON", 0x0007, true},
    {L"AUTORADIOBUTTON", L"BUTTON", 0x0009, true},
    {L"PUSHBOX", L"BUTTON", 0x000A | WS_TABSTOP, true},
    {L"EDITTEXT", L"EDIT", 0x0000 | WS_BORDER | WS_TABSTOP, false},
    {L"COMBOBOX", L"COMBOBOX", 0x0001 | WS_TABSTOP, false},
    {L"LISTBOX", L"LISTBOX", 0x0001 | WS_BORDER | WS_VSCROLL, false},
    {L"SCROLLBAR", L"SCROLLBAR", 0x0000, false},
};

// Bare identifiers accepted as the class argument of CONTROL; any other class must be a quoted
// string.
const wchar_t* const kClassKeywords[] = {L"BUTTON", L"EDIT", L"STATIC", L"LISTBOX", L"SCROLLBAR", L"COMBOBOX"};

// Takes a copy and uppercases each character with towupper, so identifier names and class keywords
// are stored in one case.
std::wstring upper(std::wstring s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))); });
    return s;
}

bool isBegin(const Token& t) { return t.isKeyword(L"BEGIN") || t.isPunct(L"{"); }
bool isEnd(const Token& t) { return t.isKeyword(L"END") || t.isPunct(L"}"); }

// Ends an error message, naming the unexpected token or saying that the input ran out.
std::string found(const Token& t) {
    if (t.is(TokenKind::End))
        return " before the end of the script";
    return " but found '" + narrow(t.text) + "'";
}

class DialogParser {
public:
    DialogParser(Preprocessor& pp) : pp_(pp) {}

    // Each coordinate is checked against the int16 range. In the extended form, a comma after the
    // height adds a help id.
    DialogResource run(const Name& name, uint16_t language, bool extended) {
        DialogResource d;
        d.name = name;
        d.language = language;
        d.extended = extended;
        d.x = coordinate();
        comma();
        d.y = coordinate();
        comma();
        d.cx = coordinate();
        comma();
        d.cy = coordinate();
        if (extended && pp_.peek().isPunct(L",")) {
            pp_.next();
            d.helpId = static_cast<uint32_t>(number());
        }
        // Default style when no STYLE statement appears. STYLE replaces it completely, because
        // styleList starts from 0, so "STYLE WS_CHILD" drops WS_POPUP too.
        uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool captioned = false, font = false;
        for (;;) {
            const Token& t = pp_.peek();
            // BEGIN is only peeked here and stays in the stream, so the consume after the loop
            // takes it.
            if (isBegin(t))
                break;
            const Token statement = pp_.next();
            if (statement.isKeyword(L"STYLE")) {
                style = styleList(0);
            } else if (statement.isKeyword(L"EXSTYLE")) {
                d.exStyle = styleList(0);
            } else if (statement.isKeyword(L"CAPTION")) {
                d.caption = text();
                captioned = true;
            } else if (statement.isKeyword(L"FONT")) {
                d.pointSize = static_cast<uint16_t>(number());
                comma();
                d.typeface = text();
                // Extended FONT takes optional weight, italic and charset, in that order; each is
                // read only if the one before it was given.
                if (extended && pp_.peek().isPunct(L",")) {
                    pp_.next();
                    d.weight = static_cast<uint16_t>(number());
                    if (pp_.peek().isPunct(L",")) {
                        pp_.next();
                        d.italic = static_cast<uint8_t>(number());
                        if (pp_.peek().isPunct(L",")) {
                            pp_.next();
                            d.charset = static_cast<uint8_t>(number());
                        }
                    }
                }
                font = true;
            } else if (statement.isKeyword(L"MENU")) {
                d.menu = nameOrId();
            } else if (statement.isKeyword(L"CLASS")) {
                const Name c = nameOrId();
                // A numeric class is stored as "#" and its decimal value, so CLASS 5 gives "#5".
                d.windowClass = c.isId ? L"#" + std::to_wstring(c.id) : c.text;
            } else if (statement.isKeyword(L"LANGUAGE")) {
                const int64_t primary = number();
                comma();
                const int64_t sub = number();
                // Packs the sublanguage into bits 10 to 15 and the primary language into bits 0 to
                // 9; primary 9 with sub 1 gives (1 << 10) | 9 = 0x0409.
                d.language = static_cast<uint16_t>(((sub & 0x3f) << 10) | (primary & 0x3ff));
            } else if (statement.isKeyword(L"CHARACTERISTICS") || statement.isKeyword(L"VERSION")) {
                // Both statements are parsed for syntax and their value is dropped.
                number();
            } else if (statement.is(TokenKind::End)) {
                throw Error(statement.where, "dialog without BEGIN");
            } else {
                throw Error(statement.where, "unknown dialog statement '" + narrow(statement.text) + "'");
            }
        }
        // These bits are added after all statements, so they apply even when STYLE left them out,
        // and a NOT inside STYLE cannot clear them.
        if (captioned)
            style |= WS_CAPTION;
        if (font)
            style |= DS_SETFONT;
        d.style = style;
        pp_.next();  // BEGIN
        // Each pass parses one control. END or '}' is consumed and ends the dialog, while end of
        // input is an error.
        for (;;) {
            const Token& t = pp_.peek();
            if (isEnd(t)) {
                pp_.next();
                return d;
            }
            if (t.is(TokenKind::End))
                throw Error(t.where, "dialog without END");
            d.controls.push_back(control(extended));
        }
    }

private:
    int64_t number() { return evaluate(pp_); }

    // The location is taken before evaluating so an error points at the start of the expression; a
    // value such as 40000 is rejected.
    int16_t coordinate() {
        const Location where = pp_.peek().where;
        const int64_t v = number();
        if (v < -32768 || v > 32767)
            throw Error(where, "dialog coordinate " + std::to_string(v) + " is out of range");
        return static_cast<int16_t>(v);
    }

    void comma() {
        const Token t = pp_.next();
        if (!t.isPunct(L","))
            throw Error(t.where, "expected ','" + found(t));
    }

    // Adjacent quoted strings are joined, so "Hello, " "world" becomes one text.
    std::wstring text() {
        const Token t = pp_.next();
        if (!t.is(TokenKind::String))
            throw Error(t.where, "expected a text in quotes" + found(t));
        std::wstring s = t.string;
        while (pp_.peek().is(TokenKind::String))
            s += pp_.next().string;
        return s;
    }

    // A token that can start an expression gives a numeric id masked to 16 bits (65537 becomes 1),
    // and this branch keeps Name's default isId. A quoted name is kept as written, and an
    // identifier is uppercased.
    Name nameOrId() {
        const Token& t = pp_.peek();
        Name n;
        if (startsExpression(t)) {
            n.id = static_cast<uint32_t>(number()) & 0xFFFF;
        } else if (t.is(TokenKind::String) || t.is(TokenKind::Identifier)) {
            const Token token = pp_.next();
            n.isId = false;
            n.text = token.is(TokenKind::String) ? token.string : upper(token.text);
        } else {
            throw Error(t.where, "expected a name or number" + found(t));
        }
        return n;
    }

    // Terms joined by "|"; "NOT term" clears the term's bits from what came before
    // (and from the defaults).
    uint32_t styleList(uint32_t defaults) {
        uint32_t style = defaults;
        ExpressionRules rules;
        // With stopAtBar the evaluator stops at '|', so each term is evaluated alone and a NOT
        // reaches only its own term.
        rules.stopAtBar = true;
        for (;;) {
            const bool negate = pp_.peek().isKeyword(L"NOT");
            if (negate)
                pp_.next();
            const auto term = static_cast<uint32_t>(evaluate(pp_, rules));
            // From defaults 0x50000000, "NOT WS_VISIBLE | 0x1" first gives 0x40000000 and then
            // 0x40000001.
            style = negate ? (style & ~term) : (style | term);
            if (!pp_.peek().isPunct(L"|"))
                return style;
            pp_.next();
        }
    }

    // Handles two forms. The generic form is CONTROL text, id, class, style, x, y, cx, cy with an
    // optional exstyle and help id. The keyword form is [text,] id, position, with optional style,
    // exstyle and help id.
    DialogControl control(bool extended) {
        const Token keyword = pp_.next();
        DialogControl c;
        if (keyword.isKeyword(L"CONTROL")) {
            c.text = controlText();
            comma();
            c.id = static_cast<int32_t>(number());
            comma();
            const Token cls = pp_.next();
            if (cls.is(TokenKind::String)) {
                c.windowClass = cls.string;
            } else if (cls.is(TokenKind::Identifier)) {
                bool known = false;
                for (const wchar_t* k : kClassKeywords)
                    known = known || cls.isKeyword(k);
                if (!known)
                    throw Error(cls.where, "unknown control class '" + narrow(cls.text) + "'");
                c.windowClass = upper(cls.text);
            } else {
                throw Error(cls.where, "expected a control class" + found(cls));
            }
            comma();
            // The generic form starts from WS_CHILD | WS_VISIBLE, so a NOT term in its style can
            // clear either bit.
            c.style = styleList(WS_CHILD | WS_VISIBLE);
            comma();
            position(c, true);
            optionalTail(c, extended);
            return c;
        }
        const ControlKind* kind = nullptr;
        // Linear search over the table. Every keyword in it is distinct, so at most one entry
        // matches.
        for (const ControlKind& k : kControls) {
            if (keyword.isKeyword(k.keyword))
                kind = &k;
        }
        if (!kind)
            throw Error(keyword.where, "unknown dialog control '" + narrow(keyword.text) + "'" +
                                           (keyword.is(TokenKind::End) ? " (missing END?)" : ""));
        c.windowClass = kind->windowClass;
        if (kind->hasText) {
            c.text = controlText();
            comma();
        }
        c.id = static_cast<int32_t>(number());
        comma();
        // ICON takes only a position; its size is optional.
        position(c, !keyword.isKeyword(L"ICON"));
        // An explicit style list builds on the kind's default. For example, PUSHBUTTON with "NOT
        // WS_TABSTOP" goes from 0x50010000 to 0x50000000.
        uint32_t style = kind->style | WS_CHILD | WS_VISIBLE;
        if (pp_.peek().isPunct(L",")) {
            pp_.next();
            style = styleList(style);
        }
        c.style = style;
        // An extended style is read only after a style list, and a help id only after the extended
        // style in the extended form.
        if (pp_.peek().isPunct(L",")) {
            pp_.next();
            c.exStyle = styleList(0);
            if (extended && pp_.peek().isPunct(L",")) {
                pp_.next();
                c.helpId = static_cast<uint32_t>(number());
            }
        }
        return c;
    }

    // A quoted text goes through text(), so adjacent strings are joined; any other token is read
    // as a name or numeric id.
    Name controlText() {
        Name n;
        const Token& t = pp_.peek();
        if (t.is(TokenKind::String)) {
            n.isId = false;
            n.text = text();
        } else {
            n = nameOrId();
        }
        return n;
    }

    void position(DialogControl& c, bool sizeRequired) {
        c.x = coordinate();
        comma();
        c.y = coordinate();
        // ICON with no comma after y takes only a position.
        if (!sizeRequired && !pp_.peek().isPunct(L","))
            return;
        if (!sizeRequired) {
            // ICON: "x, y" may go on with ", width, height".
            if (!startsExpression(pp_.peek(1)))
                return;
        }
        comma();
        c.cx = coordinate();
        comma();
        c.cy = coordinate();
    }

    // Optional trailing part of a CONTROL: an extended style, then a help id in the extended form.
    void optionalTail(DialogControl& c, bool extended) {
        if (!pp_.peek().isPunct(L","))
            return;
        pp_.next();
        c.exStyle = styleList(0);
        if (extended && pp_.peek().isPunct(L",")) {
            pp_.next();
            c.helpId = static_cast<uint32_t>(number());
        }
    }

    Preprocessor& pp_;
};

}  // namespace

// Each call uses a new parser over the caller's preprocessor, which ends up just past the dialog's
// END.
DialogResource parseDialog(Preprocessor& pp, const Name& name, uint16_t language, bool extended) {
    return DialogParser(pp).run(name, language, extended);
}

}  // namespace rc
