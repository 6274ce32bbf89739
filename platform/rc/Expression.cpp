// Precedence-climbing evaluation of integer expressions.
#include "Expression.h"

#include "Source.h"

namespace rc {
namespace {

// Evaluates integer expressions by precedence climbing over a TokenCursor. The kBinary table ranks
// operators from 1 (||) to 10 (*, /, %), with higher numbers binding tighter. The call path is
// conditional, then binary, then unary, then primary, with parentheses going back to conditional.
// Arithmetic wraps to 32 bits through wrap, and results come back sign-extended in int64.
// ExpressionRules can make '|' end an expression for style lists, or turn on preprocessor handling
// of identifiers and defined.
struct Binary {
    const wchar_t* op;
    int precedence;
};

const Binary kBinary[] = {{L"||", 1}, {L"&&", 2}, {L"|", 3}, {L"^", 4},  {L"&", 5},  {L"==", 6},
                          {L"!=", 6}, {L"<", 7},  {L">", 7}, {L"<=", 7}, {L">=", 7}, {L"<<", 8},
                          {L">>", 8}, {L"+", 9},  {L"-", 9}, {L"*", 10}, {L"/", 10}, {L"%", 10}};

// Zero means the token is not a binary operator, and it ends the current expression. With
// stopAtBar a single '|' returns 0, while "||" is separate token text and remains an operator.
int precedenceOf(const Token& t, bool stopAtBar) {
    if (t.kind != TokenKind::Punct || (stopAtBar && t.text == L"|"))
        return 0;
    for (const Binary& b : kBinary) {
        if (t.text == b.op)
            return b.precedence;
    }
    return 0;
}

// Keeps the low 32 bits and sign-extends them: 0xFFFFFFFF becomes -1 and 0x100000000 becomes 0.
int64_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

class Evaluator {
public:
    Evaluator(TokenCursor& cursor, const ExpressionRules& rules) : cursor_(cursor), rules_(rules) {}

    // The branches recurse into conditional, so ?: groups to the right. Both branches are always
    // evaluated, so an error in the branch not chosen still throws.
    int64_t conditional() {
        const int64_t condition = binary(1);
        if (!cursor_.peek().isPunct(L"?"))
            return condition;
        cursor_.next();
        const int64_t a = conditional();
        expect(L":");
        const int64_t b = conditional();
        return condition ? a : b;
    }

private:
    // Operators of the same level stop the recursive call at p + 1, which makes them group left.
    // "8 - 2 - 1" gives (8 - 2) - 1 = 5, and "1 + 2 * 3" gives 7 because * at 10 binds inside the
    // call at 10.
    int64_t binary(int minPrecedence) {
        int64_t left = unary();
        for (;;) {
            const Token& op = cursor_.peek();
            const int p = precedenceOf(op, rules_.stopAtBar);
            if (p == 0 || p < minPrecedence)
                return left;
            const Token t = cursor_.next();
            const int64_t right = binary(p + 1);
            left = apply(t, left, right);
        }
    }

    int64_t apply(const Token& op, int64_t a, int64_t b) {
        const std::wstring& o = op.text;
        // Bitwise operators, << and * work on unsigned 32-bit copies, so their results follow
        // 32-bit wraparound before wrap sign-extends them.
        const auto ua = static_cast<uint32_t>(a);
        const auto ub = static_cast<uint32_t>(b);
        if (o == L"||")
            return a || b;
        if (o == L"&&")
            return a && b;
        if (o == L"|")
            return wrap(ua | ub);
        if (o == L"^")
            return wrap(ua ^ ub);
        if (o == L"&")
            return wrap(ua & ub);
        if (o == L"==")
            return a == b;
        if (o == L"!=")
            return a != b;
        if (o == L"<")
            return a < b;
        if (o == L">")
            return a > b;
        if (o == L"<=")
            return a <= b;
        if (o == L">=")
            return a >= b;
        if (o == L"<<")
            return wrap(static_cast<int64_t>(ua << (ub & 31)));
        // Shifts the signed value, so negative operands keep their sign: -8 >> 1 is -4.
        if (o == L">>")
            return wrap(a >> (ub & 31));
        if (o == L"+")
            return wrap(a + b);
        if (o == L"-")
            return wrap(a - b);
        if (o == L"*")
            return wrap(static_cast<int64_t>(ua * ub));
        // Only / and % reach this point, so the zero check covers both.
        if (b == 0)
            throw Error(op.where, "division by zero in expression");
        if (o == L"/")
            return wrap(a / b);
        return wrap(a % b);
    }

    int64_t unary() {
        const Token& t = cursor_.peek();
        if (t.isPunct(L"-")) {
            cursor_.next();
            return wrap(-unary());
        }
        if (t.isPunct(L"+")) {
            cursor_.next();
            return unary();
        }
        if (t.isPunct(L"~")) {
            cursor_.next();
            return wrap(~static_cast<uint32_t>(unary()));
        }
        if (t.isPunct(L"!")) {
            cursor_.next();
            return !unary();
        }
        return primary();
    }

    int64_t primary() {
        const Token t = cursor_.next();
        if (t.kind == TokenKind::Number)
            return t.isLong || t.value <= 0x7FFFFFFF ? wrap(t.value) : static_cast<int64_t>(t.value);
        if (t.isPunct(L"(")) {
            const int64_t v = conditional();
            expect(L")");
            return v;
        }
        // In preprocessor mode, "defined X" and "defined(X)" ask the isDefined callback and give 0
        // when no callback is set; any other identifier evaluates to 0.
        if (t.kind == TokenKind::Identifier && rules_.preprocessor) {
            if (t.text == L"defined") {
                const bool paren = cursor_.peek().isPunct(L"(");
                if (paren)
                    cursor_.next();
                const Token name = cursor_.next();
                if (name.kind != TokenKind::Identifier)
                    throw Error(name.where, "defined needs a macro name");
                if (paren)
                    expect(L")");
                return rules_.isDefined && rules_.isDefined(name.text) ? 1 : 0;
            }
            return 0;
        }
        if (t.kind == TokenKind::Identifier)
            throw Error(t.where, "undefined identifier '" + narrow(t.text) + "' in expression");
        if (t.kind == TokenKind::End)
            throw Error(t.where, "expression expected");
        throw Error(t.where, "unexpected '" + narrow(t.text) + "' in expression");
    }

    void expect(const wchar_t* punct) {
        const Token t = cursor_.next();
        if (!t.isPunct(punct))
            throw Error(t.where, "expected '" + narrow(punct) + "'");
    }

    TokenCursor& cursor_;
    const ExpressionRules& rules_;
};

}  // namespace

// Identifiers are not included, so callers such as nameOrId treat them as names rather than
// expressions.
bool startsExpression(const Token& token) {
    return token.kind == TokenKind::Number || token.isPunct(L"(") || token.isPunct(L"-") || token.isPunct(L"~") ||
           token.isPunct(L"+") || token.isPunct(L"!");
}

// Tokens are consumed up to the first one that cannot continue the expression, and that token is
// left in the cursor.
int64_t evaluate(TokenCursor& cursor, const ExpressionRules& rules) { return Evaluator(cursor, rules).conditional(); }

}  // namespace rc
