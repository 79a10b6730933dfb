#pragma once
// Scripted input for tests and headless runs, one list of events per frame:
//   InputScript().Tap({100, 200}).Wait(3).Drag({0, 0}, {0, 300}, 5).PressKey(KeyCode::Space).Type("hi")
// A tap is down on one frame and up on the next; a drag is down, `steps`
// frames of moves along the line, then up at the end point; a key press is
// down on one frame and up on the next. Positions are screen pixels, origin
// bottom-left, y up.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputScript {
public:
    InputScript& Tap(Vector2 at, int pointer = 0);
    InputScript& Press(Vector2 at, int pointer = 0);
    InputScript& MoveTo(Vector2 at, int pointer = 0);
    InputScript& Release(Vector2 at, int pointer = 0);
    // Holds still for frames frames (the pointer stays down if it was).
    InputScript& Wait(int frames = 1);
    InputScript& Drag(Vector2 from, Vector2 to, int steps = 5, int pointer = 0);
    InputScript& PressKey(KeyCode key);
    InputScript& KeyDown(KeyCode key);
    InputScript& KeyUp(KeyCode key);
    InputScript& Type(std::string utf8);
    // Adds a frame holding exactly these events.
    InputScript& Frame(std::vector<InputEvent> events);

    // A script written as text, one step per line ("#" starts a comment):
    //   tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 [STEPS]
    //   wait [FRAMES] | key NAME | keydown NAME | keyup NAME | type TEXT
    // Key names as KeyFromName reads them. Nothing (and the line number with
    // the reason in error) when a line does not parse.
    static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
    // Appends another script's frames after this one's.
    InputScript& Then(const InputScript& other);

    bool empty() const { return frames_.empty(); }
    std::size_t frameCount() const { return frames_.size(); }
    // The events of the next frame, removed from the script.
    std::vector<InputEvent> TakeFrame();

private:
    std::deque<std::vector<InputEvent>> frames_;
};

}  // namespace engine
