/*
 * Checks how a text such as name:key=value,key=value becomes an operation with typed arguments,
 * and how operations describe their parameters and refuse pictures. The parsing and help tests use
 * a small table declared here and handed over as a list of pointers, while the tests that run an
 * operation or look one up by name use the application's own list. ParseOperation fills a
 * ParsedOperation or an error text, its args are read by type, and RunOperation takes the parsed
 * result together with a picture. Messages are compared word for word, so a change of wording
 * shows up here.
 */
#include "core/operation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/operation_list.h"
#include "tests/support/dib_builders.h"

namespace {

// A table of the parameter kinds the tool folders use, for parsing and help alone.
const std::vector<Operation>& TestTable()
{
    // Static, because TestList hands out pointers to the elements; they stay valid as the table is
    // not changed after it is built.
    static const std::vector<Operation> table = {
        {.name = "frame",
         .help = "a frame",
         .params = {param::Colour("colour", 0x0000FF), param::Int("width", 1, 100, 10),
                    param::Choice("kind", {2, 0, 1}), param::Decimal("amount", -1.5, 1.5, 0.5)},
         .run = [](ImageBlock&, const OperationArgs&, Progress&) { return OperationDone(); }},
        {.name = "label",
         .help = "a label",
         .params = {param::Text("text", "Hello, world"), param::File("with"), param::Seed(7)},
         .run = [](ImageBlock&, const OperationArgs&, Progress&) { return OperationDone(); },
         .check = [](const OperationArgs& a) -> std::string {
             // An empty string means the combination is accepted; other text becomes the error,
             // with the operation's name put in front.
             return a.Text("text") == "bad" ? "text must not be bad" : "";
         }},
        {.name = "plain",
         .help = "nothing to set",
         .run = [](ImageBlock&, const OperationArgs&, Progress&) { return OperationDone(); }},
    };
    return table;
}

std::vector<const Operation*> TestList()
{
    std::vector<const Operation*> list;
    // The reference matters: a copy would be gone after each turn and leave a dangling pointer in
    // the list.
    for (const Operation& op : TestTable()) list.push_back(&op);
    return list;
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* error; // empty: parses
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ParsesOrSaysWhy)
{
    const ParseCase& c = GetParam();
    const std::vector<const Operation*> list = TestList();
    ParsedOperation parsed;
    std::string error;
    const bool ok = ParseOperation(c.text, list, parsed, error);
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(ok) << error;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
    }
}

// Several rows leave out the required kind and still expect a message about the key that was
// given, so an error in a given key is reported ahead of a missing one. kind has no default, which
// makes it required, and its choices are listed in declared order, 2|0|1. An empty value is
// refused for a colour or a file but accepted for text. Splitting happens at unescaped commas, so
// with=a\,b.png holds a single value.
INSTANTIATE_TEST_SUITE_P(
    Operation, ParseTable,
    ::testing::Values(
        ParseCase{"required_choice", "frame", "frame: missing kind=VALUE (2|0|1)"},
        ParseCase{"defaults_fill_the_rest", "frame:kind=1", ""},
        ParseCase{"colour_with_hash", "frame:colour=#00ff80,kind=0", ""},
        ParseCase{"colour_short", "frame:colour=FFF", "frame: colour: \"FFF\" is not a colour (RRGGBB)"},
        ParseCase{"colour_not_hex", "frame:colour=GG0000", "frame: colour: \"GG0000\" is not a colour (RRGGBB)"},
        ParseCase{"colour_empty", "frame:colour=", "frame: colour: missing value (RRGGBB)"},
        ParseCase{"not_a_choice", "frame:kind=3", "frame: kind: 3 is not one of 2|0|1"},
        ParseCase{"int_out_of_range", "frame:width=0", "frame: width: 0 is out of range (1..100)"},
        ParseCase{"decimal_malformed", "frame:amount=1.5.1", "frame: amount: \"1.5.1\" is not a number (-1.5..1.5)"},
        ParseCase{"whole_number_wanted", "frame:width=2.5", "frame: width: \"2.5\" is not a whole number (1..100)"},
        ParseCase{"unknown_key", "frame:size=3", "frame: unknown key \"size\" (keys: colour, width, kind, amount)"},
        ParseCase{"no_key", "frame:=3", "frame: \"=3\" is not key=value (keys: colour, width, kind, amount)"},
        ParseCase{"given_twice", "frame:width=3,width=4", "frame: width: given twice"},
        ParseCase{"nothing_after_colon", "frame:", "frame: nothing after \":\" (keys: colour, width, kind, amount)"},
        ParseCase{"file_required", "label", "label: missing with=VALUE (FILE)"},
        ParseCase{"file_empty", "label:with=", "label: with: missing value (FILE)"},
        ParseCase{"text_with_escapes", "label:with=a\\,b.png,text=x\\=y\\\\z", ""},
        ParseCase{"text_empty_allowed", "label:with=f,text=", ""},
        ParseCase{"bad_escape", "label:with=a\\qb",
                  "label: with: \"a\\qb\": a backslash escapes only \",\", \"=\" and \"\\\""},
        ParseCase{"escape_at_the_end", "label:with=ab\\",
                  "label: with: \"ab\\\": a backslash escapes only \",\", \"=\" and \"\\\""},
        ParseCase{"cross_key_check", "label:with=f,text=bad", "label: text must not be bad"},
        ParseCase{"seed_range", "label:with=f,seed=-1", "label: seed: -1 is out of range (0..2147483647)"},
        ParseCase{"no_parameters", "plain:x=1", "plain: takes no parameters"},
        ParseCase{"unknown_operation", "blur", "unknown operation \"blur\" (kumirona-cli --help lists them)"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Operation, TypedValuesAfterEscapesAndDefaults)
{
    const std::vector<const Operation*> list = TestList();
    ParsedOperation p;
    std::string error;
    ASSERT_TRUE(ParseOperation("label:with=dir\\,x/a\\=b.png", list, p, error)) << error;
    EXPECT_EQ(p.args.File("with"), "dir,x/a=b.png");
    EXPECT_EQ(p.args.Text("text"), "Hello, world"); // the default, commas and all
    EXPECT_EQ(p.args.Int("seed"), 7);
    EXPECT_TRUE(p.args.Given("with"));
    // A default can be read like a typed value, and Given is what tells the two apart.
    EXPECT_FALSE(p.args.Given("text"));

    ASSERT_TRUE(ParseOperation("label:text=a\\\\b\\,c,with=f", list, p, error)) << error;
    EXPECT_EQ(p.args.Text("text"), "a\\b,c");

    // RRGGBB becomes the tools' 0x00BBGGRR; the default is the declared value.
    ASSERT_TRUE(ParseOperation("frame:colour=#12aB3c,amount=-1.25,kind=0", list, p, error)) << error;
    // 12 is red, AB green and 3C blue; the bytes swap ends to give 0x3CAB12, and hex digits are
    // read in either case.
    EXPECT_EQ(p.args.Colour("colour"), 0x3CAB12);
    EXPECT_DOUBLE_EQ(p.args.Double("amount"), -1.25);
    EXPECT_EQ(p.args.Int("kind"), 0);
    EXPECT_EQ(p.args.Int("width"), 10);
    // The same p held 0x3CAB12 a moment ago; the declared red coming back shows that parsing
    // clears earlier values.
    ASSERT_TRUE(ParseOperation("frame:kind=2", list, p, error)) << error;
    EXPECT_EQ(p.args.Colour("colour"), 0x0000FF); // red
}

TEST(Operation, EscapeAndUnescapeAreInverse)
{
    for (const std::string text : {"", "plain", "a,b=c\\d", "\\\\,,==", "日本語,テキスト"}) {
        std::string back;
        // For a,b=c\d the escaped form is a\,b\=c\\d.
        ASSERT_TRUE(Unescape(Escape(text), back)) << text;
        EXPECT_EQ(back, text);
    }
    // A value parsed from its escaped form comes back as it was, whatever it holds.
    const std::vector<const Operation*> list = TestList();
    ParsedOperation p;
    std::string error;
    // Unescaped, the comma would end the value and y would be taken for the next key; Escape makes
    // it x\=1\,y\=\\2.
    const std::string awkward = "x=1,y=\\2";
    ASSERT_TRUE(ParseOperation("label:with=f,text=" + Escape(awkward), list, p, error)) << error;
    EXPECT_EQ(p.args.Text("text"), awkward);
}

TEST(Operation, HelpShowsRangesDefaultsAndKinds)
{
    const std::string help = OperationsHelp(TestList());
    // The text default appears in escaped form and the colour as RRGGBB (0x0000FF is shown as
    // FF0000), so what stands in brackets can be typed back as a value.
    EXPECT_EQ(help, "  frame  a frame\n"
                    "         colour=RRGGBB [FF0000]  width=1..100 [10]  kind=2|0|1 (required)  amount=-1.5..1.5 "
                    "(decimal) [0.5]\n"
                    "  label  a label\n"
                    "         text=TEXT [Hello\\, world]  with=FILE (required)  seed=0..2147483647 [7] (the same seed "
                    "gives the same picture)\n"
                    "  plain  nothing to set\n");
}

struct ClampCase {
    const char* name;
    ParamDecl param;
    double value, expected;
};

class ClampTable : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTable, RememberedValueWithinTheParameter)
{
    const ClampCase& c = GetParam();
    EXPECT_EQ(ClampToParam(c.param, c.value), c.expected);
}

// The limits have to be applied before a conversion to int, as 1e12 does not fit in one; 33.9 is
// cut to 33, not rounded. NaN compares false with both limits, so it needs its own path to the
// default 50. A choice is matched, not clamped: 50 is not among 54 and 43 and gives the default
// 54, and without a default 2 gives the first entry, 8, though 1 and 4 are nearer.
INSTANTIATE_TEST_SUITE_P(
    Operation, ClampTable,
    ::testing::Values(ClampCase{"inside", param::Int("s", 10, 90, 50), 30, 30},
                      ClampCase{"below", param::Int("s", 10, 90, 50), 0, 10},
                      ClampCase{"above", param::Int("s", 10, 90, 50), 1e12, 90},
                      ClampCase{"made_whole", param::Int("s", 10, 90, 50), 33.9, 33},
                      ClampCase{"not_a_number", param::Int("s", 10, 90, 50), std::nan(""), 50},
                      ClampCase{"listed_choice", param::Choice("t", {54, 43}, 54), 43, 43},
                      ClampCase{"unlisted_choice_takes_the_default", param::Choice("t", {54, 43}, 54), 50, 54},
                      ClampCase{"unlisted_choice_without_default", param::Choice("t", {8, 4, 1}), 2, 8},
                      ClampCase{"decimal", param::Decimal("f", -2.5, 2.5, 0.25), 3.75, 2.5},
                      ClampCase{"colour", param::Colour("c", 0), -5, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// The second argument selects the advice: full-colour when true, convert-color:bits=24 when false.
// In the last case no advice follows; a picture converted to 24 bits would still not suit an
// operation that takes 8 bits alone.
TEST(Operation, DepthRefusalNamesTheDepthsAndTheWayOut)
{
    EXPECT_EQ(DepthRefusal(k24Bits, false, 8),
              "needs a 24-bit picture (this one has 8 bits); convert it first with convert-color:bits=24");
    EXPECT_EQ(DepthRefusal(kFullColourDepths, true, 1),
              "needs a picture of 16 bits or more (this one has 1 bit); convert it first with full-colour");
    EXPECT_EQ(DepthRefusal(kToneDepths, false, 32),
              "works on 1, 4, 8 and 24-bit pictures (this one has 32 bits); convert it first with "
              "convert-color:bits=24");
    EXPECT_EQ(DepthRefusal(Depths{8}, false, 4), "works on 8-bit pictures (this one has 4 bits)");
}

TEST(Operation, RunRefusesAWrongDepthBeforeTouchingThePicture)
{
    const Operation* median = FindOperation("median");
    ASSERT_NE(median, nullptr);
    ParsedOperation p;
    std::string error;
    ASSERT_TRUE(ParseOperation("median", p, error)) << error;
    ImageBlock picture = MakeDib8Gray(4, 3, [](int x, int y) { return x + y; });
    // A second picture from the same formula serves as the reference, since RunOperation is handed
    // the first one itself.
    const ImageBlock before = MakeDib8Gray(4, 3, [](int x, int y) { return x + y; });
    const OperationResult r = RunOperation(p, picture);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, "needs a picture of 16 bits or more (this one has 8 bits); convert it first with full-colour");
    EXPECT_TRUE(SameBytes(picture, before));
    ImageBlock none;
    EXPECT_FALSE(RunOperation(p, none));
}

// The helpers the enabling rules and the dialog memory call.
TEST(OperationList, LookUpDepthRulesAndClamps)
{
    EXPECT_EQ(FindOperation("no-such-operation"), nullptr);
    for (const Operation* op : AllOperations()) {
        // FindOperation gives one pointer per name, so with two entries of the same name one of
        // them would get the other's address back.
        EXPECT_EQ(FindOperation(op->name), op) << op->name << " is declared twice";
        EXPECT_NE(op->run, nullptr) << op->name;
    }
    struct DepthRule {
        const char* name;
        int bits;
        bool accepted;
    };
    // An unknown name at 24 bits gives false rather than an error, so callers need not check the
    // name first.
    for (const DepthRule& d :
         {DepthRule{"median", 8, false}, DepthRule{"median", 16, true}, DepthRule{"median", 32, true},
          DepthRule{"noise-b", 4, false}, DepthRule{"bilinear", 24, true}, DepthRule{"sharpen", 1, true},
          DepthRule{"contrast", 16, false}, DepthRule{"contrast", 8, true}, DepthRule{"smooth-forward", 32, false},
          DepthRule{"no-such-operation", 24, false}})
        EXPECT_EQ(OperationAcceptsDepth(d.name, d.bits), d.accepted) << d.name << " at " << d.bits;
    EXPECT_EQ(ClampRemembered("sharpen", "strength", 5), 10);
    EXPECT_EQ(ClampRemembered("sharpen", "strength", 95), 90);
    EXPECT_EQ(ClampRemembered("sharpen", "strength", 70), 70);
    EXPECT_EQ(ClampRemembered("median", "threshold", 1000), 128);
    // With no parameter to clamp to, the value comes back as it was.
    EXPECT_EQ(ClampRemembered("sharpen", "no-such-key", 5), 5);
    EXPECT_DOUBLE_EQ(ClampRemembered("bright", "factor", -9.0), -2.5);
}

} // namespace
