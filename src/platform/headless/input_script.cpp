/*
 * Turns a line-based text script into timed input events and message-box answers, then replays
 * them against a clock. ParseInputScript splits the text into lines and skips blank lines and
 * lines starting with '#'. It reads a millisecond time and a verb from each line and lets
 * LineParser append events or answers to the script; both lists are then stably sorted by time.
 * ScriptedEventSource hands events out of a queue once the clock reaches their time and remembers
 * the last pointer position. ScriptedMessageBox uses one answer per box and moves the clock
 * forward to that answer's time.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace vellum {
namespace {

// These are the last valid pixels of the 800x600 stage on each axis, used to clamp warped pointer
// positions.
constexpr int kStageLastX = 799, kStageLastY = 599;

// Strips spaces and tabs from both ends and a trailing carriage return, so lines with CRLF endings
// parse the same as lines with LF endings.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the next space-separated word.
std::string_view NextWord(std::string_view& rest) {
    // The remainder keeps its leading separator, which the next call trims. An exhausted input
    // yields an empty word, which callers treat as missing.
    rest = Trim(rest);
    auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

template <typename T>
bool ParseNumber(std::string_view word, T& out) {
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be a number: "12ms" fails because parsing stops short of the end, and an
    // empty word fails too. For the unsigned time, a leading '-' fails.
    return ec == std::errc() && ptr == word.data() + word.size() && !word.empty();
}

std::optional<int> ParseKey(std::string_view word) {
    // Names are matched exactly and are case-sensitive, so "Enter" matches no name and, being
    // longer than one character, is rejected.
    static const std::pair<std::string_view, int> kNamed[] = {
        {"ctrl", kKeyCtrl},           {"shift", kKeyShift},   {"tab", kKeyTab},
        {"enter", kKeyEnter},         {"escape", kKeyEscape}, {"space", kKeySpace},
        {"backspace", kKeyBackspace}, {"up", kKeyUp},         {"down", kKeyDown},
        {"left", kKeyLeft},           {"right", kKeyRight},
    };
    for (auto& [name, code] : kNamed)
        if (word == name) return code;
    // Any single printable ASCII character other than space is its own key code. Capital letters
    // map to the lowercase code, so "A" and "a" both give 97.
    if (word.size() == 1 && word[0] > 32 && word[0] < 127) {
        char c = word[0];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return int(c);
    }
    return std::nullopt;
}

std::optional<MouseButton> ParseButton(std::string_view word, bool optional) {
    // A missing button word means left only when the verb allows it, as click does; otherwise it
    // is an error. Any word other than left or right is rejected.
    if (word.empty()) return optional ? std::optional(MouseButton::Left) : std::nullopt;
    if (word == "left") return MouseButton::Left;
    if (word == "right") return MouseButton::Right;
    return std::nullopt;
}

// Parses the arguments of one line, consuming `rest` word by word. Each handler returns false
// after setting `error` through Fail.
struct LineParser {
    std::uint64_t time;
    std::string_view rest;
    InputScript& script;
    std::string& error;

    // Every event pushed for a line gets that line's time, so the press and release made by click
    // or key share one timestamp.
    void Push(InputEvent e) { script.events.push_back({time, std::move(e)}); }

    bool point(InputEvent& e) {
        if (!ParseNumber(NextWord(rest), e.x) || !ParseNumber(NextWord(rest), e.y))
            return Fail("expected x y");
        // Bounds are inclusive: x runs from 0 to 799 and y from 0 to 599.
        if (e.x < 0 || e.x > 799 || e.y < 0 || e.y > 599)
            return Fail("coordinates outside the 800x600 stage");
        return true;
    }
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    bool Mouse(InputEvent::Type type, bool buttonOptional) {
        InputEvent e;
        e.type = type;
        if (!point(e)) return false;
        auto button = ParseButton(NextWord(rest), buttonOptional);
        if (!button) return Fail("expected left or right");
        e.button = *button;
        Push(e);
        return true;
    }

    bool key(InputEvent::Type type) {
        auto code = ParseKey(NextWord(rest));
        if (!code) return Fail("unknown key");
        InputEvent e;
        e.type = type;
        e.key = *code;
        Push(e);
        return true;
    }

    // The whole remainder, inner spaces included, becomes the text, so file names and captions may
    // contain spaces. Emptying `rest` keeps the trailing-text check from failing.
    bool WithText(InputEvent::Type type, const char* expected) {
        InputEvent e;
        e.type = type;
        e.text = std::string(Trim(rest));
        if (e.text.empty()) return Fail(std::string("expected ") + expected);
        rest = {};
        Push(e);
        return true;
    }

    bool Verb(std::string_view v) {
        using T = InputEvent::Type;
        if (v == "move") {
            InputEvent e;
            e.type = T::MouseMove;
            if (!point(e)) return false;
            Push(e);
            return true;
        }
        if (v == "down") return Mouse(T::MouseDown, false);
        if (v == "up") return Mouse(T::MouseUp, false);
        if (v == "click") {
            if (!Mouse(T::MouseDown, true)) return false;
            // The release copies the press just pushed, so it has the same point and button.
            InputEvent release = script.events.back().event;
            release.type = T::MouseUp;
            Push(release);
            return true;
        }
        if (v == "wheel") {
            std::string_view dir = NextWord(rest);
            if (dir != "up" && dir != "down") return Fail("expected up or down");
            InputEvent e;
            e.type = T::Wheel;
            // A wheel event carries only a direction, +1 for up and -1 for down, and no position.
            e.wheel = dir == "up" ? 1 : -1;
            Push(e);
            return true;
        }
        if (v == "keydown") return key(T::KeyDown);
        if (v == "keyup") return key(T::KeyUp);
        if (v == "key") {
            if (!key(T::KeyDown)) return false;
            InputEvent release = script.events.back().event;
            release.type = T::KeyUp;
            Push(release);
            return true;
        }
        if (v == "type") {
            InputEvent e;
            e.type = T::Text;
            // Unlike WithText, this verb accepts an empty text.
            e.text = std::string(Trim(rest));
            rest = {};
            Push(e);
            return true;
        }
        if (v == "close") {
            InputEvent e;
            e.type = T::Close;
            Push(e);
            return true;
        }
        if (v == "focus") {
            const std::string_view which = NextWord(rest);
            if (which != "in" && which != "out") return Fail("expected in or out");
            InputEvent e;
            e.type = which == "in" ? T::FocusIn : T::FocusOut;
            Push(e);
            return true;
        }
        // Answers go to their own list rather than to the events; message boxes consume them, and
        // they are never polled.
        if (v == "answer") {
            std::string_view a = NextWord(rest);
            MessageAnswer answer;
            if (a == "ok")
                answer = MessageAnswer::Ok;
            else if (a == "cancel")
                answer = MessageAnswer::Cancel;
            else if (a == "yes")
                answer = MessageAnswer::Yes;
            else if (a == "no")
                answer = MessageAnswer::No;
            else
                return Fail("expected ok, cancel, yes or no");
            script.answers.push_back({time, answer});
            return true;
        }
        if (v == "screenshot") return WithText(T::Screenshot, "a file name");
        if (v == "dump") return WithText(T::Dump, "a file name");
        if (v == "menu") return WithText(T::Menu, "a menu caption");
        if (v == "dialog") return WithText(T::Dialog, "a dialog control's caption");
        return Fail("unknown event '" + std::string(v) + "'");
    }
};

}  // namespace

std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::string_view rest = line;
        std::uint64_t time = 0;
        std::string why;
        // The parser holds references to the script and `why`, while its time and rest are its own
        // copies, filled in below.
        LineParser parser{time, rest, script, why};
        if (!ParseNumber(NextWord(parser.rest), parser.time)) {
            why = "expected a time in milliseconds";
        } else if (parser.Verb(NextWord(parser.rest)) && !Trim(parser.rest).empty()) {
            why = "unexpected text after the event";
        }
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
    }
    // Stable sorting lets lines appear out of time order, while events with equal times keep their
    // line order, for example a click's press before its release.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.timeMs < b.timeMs; });
    std::stable_sort(script.answers.begin(), script.answers.end(),
                     [](const ScriptedAnswer& a, const ScriptedAnswer& b) { return a.timeMs < b.timeMs; });
    return script;
}

ScriptedEventSource::ScriptedEventSource(Clock& clock, std::vector<ScriptedEvent> events)
    : clock_(clock), pending_(events.begin(), events.end()) {}

bool ScriptedEventSource::Poll(InputEvent& event) {
    // Only the front is checked: events are in time order, so nothing later can be due when the
    // front is not.
    if (pending_.empty() || pending_.front().timeMs > clock_.NowMs()) return false;
    event = std::move(pending_.front().event);
    pending_.pop_front();
    // Only pointer events update the remembered position; wheel, key and other events leave it
    // unchanged.
    if (event.type == InputEvent::Type::MouseMove || event.type == InputEvent::Type::MouseDown ||
        event.type == InputEvent::Type::MouseUp) {
        mouseX_ = event.x;
        mouseY_ = event.y;
    }
    return true;
}

void ScriptedEventSource::DiscardPendingKeys() {
    const std::uint64_t now = clock_.NowMs();
    // Drops key presses and text that are already due, but keeps key releases and any event still
    // in the future.
    std::erase_if(pending_, [now](const ScriptedEvent& e) {
        return e.timeMs <= now &&
               (e.event.type == InputEvent::Type::KeyDown || e.event.type == InputEvent::Type::Text);
    });
}

void ScriptedEventSource::WarpPointer(int x, int y) {
    // Like a real pointer, it stays on the stage.
    mouseX_ = std::clamp(x, 0, kStageLastX);
    mouseY_ = std::clamp(y, 0, kStageLastY);
    ScriptedEvent move;
    move.event.type = InputEvent::Type::MouseMove;
    move.event.x = mouseX_;
    move.event.y = mouseY_;
    // It goes to the front, so it is delivered before anything else; its time is 0, so it is
    // always due.
    pending_.push_front(std::move(move));
}

ScriptedMessageBox::ScriptedMessageBox(Clock& clock, std::vector<ScriptedAnswer> answers)
    : clock_(clock), answers_(answers.begin(), answers.end()) {}

MessageAnswer ScriptedMessageBox::Ask(const std::string& textUtf8, const std::string&, MessageButtons buttons,
                                      const WhileOpen& whileOpen) {
    shown.push_back(textUtf8);
    // The default is the first button: Yes for a yes/no box, Ok otherwise.
    const bool yesNo = buttons == MessageButtons::YesNo;
    MessageAnswer answer = yesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    if (!answers_.empty()) {
        // The player took this long to answer.
        const std::uint64_t answeredAt = answers_.front().timeMs;
        // Advances the clock in whole periods while a full period still fits before the answer
        // time, calling whileOpen after each one. For example, with now at 0, a period of 100 and
        // the answer at 250, whileOpen runs at 100 and at 200, and the clock then goes to 250.
        while (whileOpen && clock_.NowMs() + kWhileOpenPeriodMs <= answeredAt) {
            clock_.SleepMs(kWhileOpenPeriodMs);
            whileOpen();
        }
        // Without a whileOpen callback the loop is skipped and the clock moves straight to the
        // answer time.
        clock_.SleepUntilMs(answeredAt);
        answer = answers_.front().answer;
        answers_.pop_front();
    }
    // An answer given for another set of buttons takes the matching place.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    // A scripted Ok becomes Yes and a scripted Cancel becomes No on a yes/no box; Yes and No map
    // back the same way on other boxes.
    if (yesNo && answer == MessageAnswer::Ok) return MessageAnswer::Yes;
    if (yesNo && answer == MessageAnswer::Cancel) return MessageAnswer::No;
    if (!yesNo && answer == MessageAnswer::Yes) return MessageAnswer::Ok;
    if (!yesNo && answer == MessageAnswer::No) return MessageAnswer::Cancel;
    return answer;
}

}  // namespace vellum
