// Our cell matcher against a real FEEL interpreter (@bpmn-io/feelin, installed under
// tests/outside/node_modules by scripts/setup.sh). Cells are generated from the part of the
// cell language where FEEL and our grammar mean the same; every answer must agree.

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/notations/dmn/feel_cell.hpp"

using namespace morvandel;
namespace fs = std::filesystem;

namespace {

const fs::path kOutsideDir = fs::path(MORVANDEL_SOURCE_DIR) / "tests" / "outside";

// A small deterministic generator, so a failure can be replayed.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::size_t below(std::size_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::size_t>(state_ % n);
    }
    bool coin() { return below(2) == 0; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

private:
    std::uint64_t state_;
};

// A value both as our FeelValue and as its FEEL (and JSON) literal.
struct Sample {
    FeelValue value;
    std::string feel;  // the literal in a cell
    std::string json;  // the value handed to the interpreter
};

Sample number(double v, std::string text) {
    char json[32];
    const auto end = std::to_chars(json, json + sizeof json, v).ptr;
    return {FeelValue::number(v), std::move(text), std::string(json, end)};
}
Sample text(const std::string& s) { return {FeelValue::str(s), "\"" + s + "\"", "\"" + s + "\""}; }

const std::vector<Sample>& numbers() {
    static const std::vector<Sample> v = {
        number(-3, "-3"), number(-1.5, "-1.5"), number(0, "0"),     number(0.5, ".5"),
        number(1, "1"),   number(2, "2"),       number(2.5, "2.5"), number(10, "10"),
        number(18, "18"), number(65, "65"),     number(100, "100"), number(0.25, "0.25"),
    };
    return v;
}
// ASCII texts without backslashes, double quotes or two points in a row; commas, brackets
// and operators inside the quotes are part of the text.
const std::vector<Sample>& texts() {
    static const std::vector<Sample> v = {
        text(""),   text("a"),   text("b"),     text("m"),      text("Zeta"), text("lz"),
        text("ab"), text("a,b"), text("x (y)"), text("<5"),     text("[1]"),  text("-"),
        text("18"), text(" a "), text("n.b"),   text("not(1)"), text("A"),
    };
    return v;
}
const std::vector<Sample>& others() {
    static const std::vector<Sample> v = {
        {FeelValue::boolean(true), "true", "true"},
        {FeelValue::boolean(false), "false", "false"},
        {FeelValue::null(), "null", "null"},
    };
    return v;
}

std::string operator_text(Dice& dice) {
    static const std::vector<std::string> ops = {"<", "<=", ">", ">=", "="};
    return dice.pick(ops) + (dice.coin() ? " " : "");
}

// One unary test, with the values it is built from added to `seen` and, for comparisons and
// ranges, the kinds of those values added to `ordered`.
std::string unary_test(Dice& dice, std::vector<Sample>& seen, std::vector<FeelValue::Variant>& ordered) {
    switch (dice.below(4)) {
        case 0: {  // a plain value of any kind
            const int kind = static_cast<int>(dice.below(3));
            const Sample& s = kind == 0   ? dice.pick(numbers())
                              : kind == 1 ? dice.pick(texts())
                                          : dice.pick(others());
            seen.push_back(s);
            return s.feel;
        }
        case 1: {  // a comparison with a number or a text
            const Sample& s = dice.coin() ? dice.pick(numbers()) : dice.pick(texts());
            seen.push_back(s);
            ordered.push_back(s.value.variant());
            return operator_text(dice) + s.feel;
        }
        default: {  // an ascending range of numbers or texts, any brackets
            const auto& pool = dice.coin() ? numbers() : texts();
            Sample a = dice.pick(pool), b = dice.pick(pool);
            if (feel_order(b.value, a.value) == std::partial_ordering::less) std::swap(a, b);
            seen.push_back(a);
            seen.push_back(b);
            ordered.push_back(a.value.variant());
            static const std::vector<std::string> opens = {"[", "(", "]"}, closes = {"]", ")", "["};
            const std::string gap = dice.coin() ? " " : "";
            return dice.pick(opens) + a.feel + gap + ".." + gap + b.feel + dice.pick(closes);
        }
    }
}

struct Question {
    std::string cell;
    Sample input;
};

// The interpreter answers true for «<=», «>=» and closed range ends between values of
// different kinds (FEEL itself gives null there), so an input meets the comparisons and
// ranges of its cell only when it has their kind or is null.
bool comparable(const Sample& input, const std::vector<FeelValue::Variant>& ordered) {
    const auto kind = input.value.variant();
    if (kind == FeelValue::Variant::Null) return true;
    for (auto k : ordered)
        if (k != kind) return false;
    return true;
}

std::vector<Question> generate(std::size_t cells) {
    Dice dice(0x5eed1234abcdULL);
    std::vector<Question> questions;
    for (std::size_t n = 0; n < cells; ++n) {
        std::vector<Sample> seen;
        std::vector<FeelValue::Variant> ordered;
        std::string cell;
        if (dice.below(20) == 0) {
            cell = "-";
        } else {
            const std::size_t count = 1 + dice.below(3);
            for (std::size_t k = 0; k < count; ++k) {
                std::string test = unary_test(dice, seen, ordered);
                // Our list split counts «[» as opening wherever it stands: after a range that
                // closes with it, later commas no longer split. Such a range ends the list.
                cell += (k ? (dice.coin() ? ", " : ",") : "") + test;
                if (test.back() == '[' && test.front() != ']') break;
            }
            if (dice.below(4) == 0) cell = "not(" + cell + ")";
        }
        // Inputs: the cell's own values (to hit bounds and equalities) and a few others.
        std::vector<Sample> inputs = seen;
        for (int k = 0; k < 4; ++k) {
            const int kind = static_cast<int>(dice.below(3));
            inputs.push_back(kind == 0   ? dice.pick(numbers())
                             : kind == 1 ? dice.pick(texts())
                                         : dice.pick(others()));
        }
        for (const auto& input : inputs)
            if (comparable(input, ordered)) questions.push_back({cell, input});
    }
    return questions;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Runs the interpreter over the questions; one answer line per question.
std::vector<std::string> ask_interpreter(const std::vector<Question>& questions) {
    const fs::path dir = fs::path(testing::TempDir()) / ("feel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "questions.jsonl", out = dir / "answers.jsonl";
    {
        std::ofstream f(in);
        for (const auto& q : questions)
            f << "{\"cell\":" << json_string(q.cell) << ",\"input\":" << q.input.json << "}\n";
    }
    const std::string command = "node '" + (kOutsideDir / "feel" / "unary_tests.mjs").string() + "' '" +
                                in.string() + "' > '" + out.string() + "'";
    const int status = std::system(command.c_str());
    std::vector<std::string> answers;
    if (status == 0) {
        std::ifstream f(out);
        for (std::string line; std::getline(f, line);) answers.push_back(line);
    }
    fs::remove_all(dir);
    return answers;
}

bool interpreter_installed() {
    return fs::exists(kOutsideDir / "node_modules" / "@bpmn-io" / "feelin" / "package.json");
}

bool ours(const std::string& cell, const FeelValue& input) {
    const auto parsed = parse_input_cell(cell);
    EXPECT_TRUE(parsed.ok()) << "«" << cell << "»: " << parsed.error();
    return parsed.ok() && input_cell_matches(*parsed, input);
}

}  // namespace

TEST(FeelInterpreter, GeneratedCellsAgree) {
    ASSERT_TRUE(interpreter_installed()) << "@bpmn-io/feelin is missing: run scripts/setup.sh";
    const std::vector<Question> questions = generate(800);
    const std::vector<std::string> answers = ask_interpreter(questions);
    ASSERT_EQ(answers.size(), questions.size());

    std::size_t matches = 0, disagreements = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto& q = questions[i];
        // FEEL answers true, false or null; null (no comparable value) is no match.
        const bool theirs = answers[i] == "{\"value\":true}";
        ASSERT_TRUE(theirs || answers[i] == "{\"value\":false}" || answers[i] == "{\"value\":null}")
            << "«" << q.cell << "» with " << q.input.json << ": " << answers[i];
        const bool mine = ours(q.cell, q.input.value);
        matches += mine;
        if (mine != theirs && ++disagreements <= 20)
            ADD_FAILURE() << "«" << q.cell << "» with " << q.input.json << ": ours " << mine << ", FEEL "
                          << answers[i];
    }
    EXPECT_EQ(disagreements, 0u);
    // The generated set must exercise both answers in earnest.
    EXPECT_GT(matches, questions.size() / 5);
    EXPECT_LT(matches, questions.size() * 4 / 5);
}

// Where our cells mean something else than FEEL on purpose; each row shows the interpreter
// answering differently from us.
TEST(FeelInterpreter, IntendedDepartures) {
    ASSERT_TRUE(interpreter_installed()) << "@bpmn-io/feelin is missing: run scripts/setup.sh";
    struct Departure {
        const char* why;
        std::string cell;
        Sample input;
        bool ours;
    };
    const std::vector<Departure> departures = {
        {"Dutch booleans", "ja", others()[0], true},
        {"Dutch booleans", "onwaar", others()[1], true},
        {"decimal comma inside a range", "[1,5..2]", number(1.5, "1.5"), true},
        {"unquoted words are texts", "abc", text("abc"), true},
        {"unquoted words are texts", "not(abc)", text("abc"), false},
        {"a number may end in a point", "5.", number(5, "5"), true},
        {"inf is a number", "<inf", number(1, "1"), true},
        {"a descending range holds nothing", "[5..1]", number(3, "3"), false},
        {"a range holds only values of its bounds' kind", "[1..5]", text("a"), false},
        {"booleans are ordered", "<true", others()[1], true},
        {"null is equal to itself in a comparison", "<=null", others()[2], true},
        {"an empty cell matches everything", "", number(1, "1"), true},
    };
    std::vector<Question> questions;
    for (const auto& d : departures) questions.push_back({d.cell, d.input});
    const std::vector<std::string> answers = ask_interpreter(questions);
    ASSERT_EQ(answers.size(), departures.size());
    for (std::size_t i = 0; i < departures.size(); ++i) {
        const auto& d = departures[i];
        SCOPED_TRACE(std::string(d.why) + ": «" + d.cell + "» with " + d.input.json);
        EXPECT_EQ(ours(d.cell, d.input.value), d.ours);
        const bool theirs = answers[i] == "{\"value\":true}";
        EXPECT_NE(theirs, d.ours) << answers[i];
    }
}
