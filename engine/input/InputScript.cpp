/*
 * Builds a list of input frames, by chained calls or from a text script, and hands them out one at
 * a time. Every step ends up as one or more entries in frames_, each holding the events of a
 * single frame. Parse maps each line to the same building methods, so a text script and a coded
 * one give equal frames. TakeFrame consumes the list from the front, so a script plays once.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace engine {

InputScript& InputScript::Frame(std::vector<InputEvent> events) {
    frames_.push_back(std::move(events));
    return *this;
}

InputScript& InputScript::Tap(Vector2 at, int pointer) {
    // Press and release fall in two successive frames, so the pointer is seen held before it goes
    // up.
    return Press(at, pointer).Release(at, pointer);
}

InputScript& InputScript::Press(Vector2 at, int pointer) { return Frame({InputEvent::Down(at, pointer)}); }

InputScript& InputScript::MoveTo(Vector2 at, int pointer) { return Frame({InputEvent::Move(at, pointer)}); }

InputScript& InputScript::Release(Vector2 at, int pointer) { return Frame({InputEvent::Up(at, pointer)}); }

InputScript& InputScript::Wait(int frames) {
    // A waiting frame is an entry without events; zero or a negative count adds none.
    for (int i = 0; i < frames; ++i) frames_.emplace_back();
    return *this;
}

InputScript& InputScript::Drag(Vector2 from, Vector2 to, int steps, int pointer) {
    // At least one move is made, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    Press(from, pointer);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last move land on the target. From (0,0) to (100,0) in 4 steps
        // the moves are at x = 25, 50, 75 and 100; with press and release that takes 6 frames.
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), pointer);
    }
    return Release(to, pointer);
}

InputScript& InputScript::PressKey(KeyCode key) { return KeyDown(key).KeyUp(key); }

InputScript& InputScript::KeyDown(KeyCode key) { return Frame({InputEvent::PressKey(key)}); }

InputScript& InputScript::KeyUp(KeyCode key) { return Frame({InputEvent::ReleaseKey(key)}); }

InputScript& InputScript::Type(std::string utf8) { return Frame({InputEvent::Typed(std::move(utf8))}); }

InputScript& InputScript::Then(const InputScript& other) {
    // The other script's frames are copied behind these, and the other script keeps its own.
    frames_.insert(frames_.end(), other.frames_.begin(), other.frames_.end());
    return *this;
}

namespace {

bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used up: "12px" stops at the p and is refused. from_chars ignores the
    // locale, so the decimal sign is always a point.
    return ec == std::errc() && ptr == end;
}

bool ReadPoint(std::istringstream& in, Vector2& out) { return ReadFloat(in, out.x) && ReadFloat(in, out.y); }

}  // namespace

// One bad line discards the whole script: the result is empty, and error, if given, gets the line
// number and the reason. On success error is left untouched.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // The comment is cut before the words are read, so a # cannot be part of typed text
        // either.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb)) continue;
        std::string rest;
        if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
            Vector2 at;
            if (!ReadPoint(in, at)) return fail("expected X Y after " + verb);
            if (verb == "tap") script.Tap(at);
            if (verb == "press") script.Press(at);
            if (verb == "move") script.MoveTo(at);
            if (verb == "release") script.Release(at);
        } else if (verb == "drag") {
            Vector2 from;
            Vector2 to;
            if (!ReadPoint(in, from) || !ReadPoint(in, to)) return fail("expected X1 Y1 X2 Y2 after drag");
            float steps = 5;
            // The count is optional. With nothing but spaces left, the stream is at its end and
            // the default of 5 stands; a word that is there must be a number in range. A fraction
            // is cut later, so 2.9 gives 2 steps.
            if (in >> std::ws && !in.eof() && (!ReadFloat(in, steps) || steps < 1 || steps > 10000)) {
                return fail("steps must be a number from 1 to 10000");
            }
            script.Drag(from, to, static_cast<int>(steps));
        } else if (verb == "wait") {
            float frames = 1;
            if (in >> std::ws && !in.eof() && (!ReadFloat(in, frames) || frames < 0 || frames > 1000000)) {
                return fail("frames must be a number from 0 to 1000000");
            }
            script.Wait(static_cast<int>(frames));
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            std::string name;
            if (!(in >> name)) return fail("expected a key name");
            const KeyCode key = KeyFromName(name);
            if (key == KeyCode::None) return fail("unknown key " + name);
            if (verb == "key") script.PressKey(key);
            if (verb == "keydown") script.KeyDown(key);
            if (verb == "keyup") script.KeyUp(key);
            continue;
        } else if (verb == "type") {
            // Takes the rest of the line as one text: spaces before it are skipped, those inside
            // and after it are kept. The text arrives in a single frame.
            std::getline(in >> std::ws, rest);
            script.Type(rest);
            continue;
        } else {
            return fail("unknown step " + verb);
        }
        // A leftover word is an error, so "tap 10 20 30" fails with "unexpected 30" instead of
        // tapping at a point the writer may not have meant.
        if (in >> rest) return fail("unexpected " + rest);
    }
    return script;
}

std::vector<InputEvent> InputScript::TakeFrame() {
    // An empty result can mean a waiting frame as well as the end of the script, so it cannot
    // serve as an end mark.
    if (frames_.empty()) return {};
    std::vector<InputEvent> events = std::move(frames_.front());
    frames_.pop_front();
    return events;
}

}  // namespace engine
