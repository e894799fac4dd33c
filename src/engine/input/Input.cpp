// Input state: events queue between frames and are applied at the start of a frame,
// so every component sees the same touches for the whole frame.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Collects touch, key and mouse events as they arrive and turns them into one fixed snapshot per
// frame. The feeding calls write only to the pending list and to the queued and held fields;
// BeginFrame moves these into the fields the getters read. BeginFrame therefore has to run before
// game code reads a frame, and the getters keep their answers until the next BeginFrame or Reset.
// All of this state sits in one static object behind S(). The left mouse button also travels the
// touch path, as finger kMouseFinger.
struct Event {
    enum class Kind { Down, Move, Up } kind;
    int finger;
    Vec2 pos;
};

struct State {
    std::vector<Touch> touches;
    std::vector<Event> pending;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, keysDown{}, keysUp{};
    // The held flags follow the device at once, while the queue flags remember presses and
    // releases until BeginFrame, so a tap shorter than a frame still leaves its mark.
    std::array<bool, static_cast<size_t>(Key::Count)> keyQueueDown{}, keyQueueUp{}, keyHeld{};
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{}, mouseHeld{}, mouseQueueDown{}, mouseQueueUp{};
    Vec2 mousePos{0.0f}, mousePrev{0.0f}, mouseQueued{0.0f}, scroll{0.0f}, scrollQueued{0.0f};
};

State& S() {
    static State s;
    return s;
}

Touch* FindTouch(int finger) {
    // Finished touches are skipped, so a finger that lifts and lands again within one frame gets a
    // second entry instead of reviving the ended one.
    for (Touch& t : S().touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int i) { return S().touches.at(static_cast<size_t>(i)); }
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKey(Key k) { return S().keys[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return S().keysDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return S().keysUp[static_cast<size_t>(k)]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[static_cast<size_t>(b)]; }
Vec2 Input::mousePosition() { return S().mousePos; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

float Input::GetAxis(std::string_view name) {
    auto k = [](Key key) { return GetKey(key) ? 1.0f : 0.0f; };
    // Opposite keys cancel and doubled ones are clamped: Right with D sums to 2 and reads 1, Right
    // with A reads 0.
    if (name == "Horizontal") return std::clamp(k(Key::Right) + k(Key::D) - k(Key::Left) - k(Key::A), -1.0f, 1.0f);
    if (name == "Vertical") return std::clamp(k(Key::Up) + k(Key::W) - k(Key::Down) - k(Key::S), -1.0f, 1.0f);
    if (name == "Mouse X") return (S().mousePos.x - S().mousePrev.x) / 10.0f;
    if (name == "Mouse Y") return (S().mousePos.y - S().mousePrev.y) / 10.0f;
    return 0.0f;
}

void Input::TouchDown(int f, Vec2 p) { S().pending.push_back({Event::Kind::Down, f, p}); }
void Input::TouchMove(int f, Vec2 p) { S().pending.push_back({Event::Kind::Move, f, p}); }
void Input::TouchUp(int f, Vec2 p) { S().pending.push_back({Event::Kind::Up, f, p}); }

void Input::KeyEvent(Key k, bool down) {
    size_t i = static_cast<size_t>(k);
    if (i >= S().keys.size()) return;
    if (down) {
        // A second press without a release in between queues nothing, so holding a key reports one
        // GetKeyDown.
        if (!S().keyHeld[i]) S().keyQueueDown[i] = true;
    } else if (S().keyHeld[i] || S().keyQueueDown[i]) {
        S().keyQueueUp[i] = true;
    }
    S().keyHeld[i] = down;
}

void Input::MouseButton(int b, bool down, Vec2 p) {
    if (b < 0 || b > 2) return;
    size_t i = static_cast<size_t>(b);
    S().mouseQueued = p;
    if (down) {
        if (!S().mouseHeld[i]) S().mouseQueueDown[i] = true;
    } else if (S().mouseHeld[i] || S().mouseQueueDown[i]) {
        S().mouseQueueUp[i] = true;
    }
    S().mouseHeld[i] = down;
    if (b == 0) (down ? TouchDown(kMouseFinger, p) : TouchUp(kMouseFinger, p));
}

void Input::MouseMove(Vec2 p) {
    S().mouseQueued = p;
    if (S().mouseHeld[0]) TouchMove(kMouseFinger, p);
}

void Input::Scroll(Vec2 d) { S().scrollQueued += d; }

void Input::BeginFrame() {
    State& s = S();
    // Touches that ended last frame are gone; the rest rest unless they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    // A finger that went down and up between two frames shows as Began this
    // frame; its release (and anything after it for that finger) waits a frame,
    // so no component misses a quick tap.
    std::vector<Event> deferred;
    std::vector<int> deferredFingers;
    std::vector<Event> events;
    events.swap(s.pending);
    for (const Event& e : events) {
        if (std::find(deferredFingers.begin(), deferredFingers.end(), e.finger) != deferredFingers.end()) {
            deferred.push_back(e);
            continue;
        }
        Touch* t = FindTouch(e.finger);
        switch (e.kind) {
            case Event::Kind::Down:
                if (t) {  // a lost release: start over
                    t->deltaPosition = e.pos - t->position;
                    t->position = e.pos;
                    t->phase = TouchPhase::Began;
                } else {
                    s.touches.push_back(Touch{e.finger, e.pos, Vec2(0.0f), TouchPhase::Began});
                }
                break;
            case Event::Kind::Move:
                if (t) {
                    // Deltas add up over the frame's moves: a Down at x 10, then moves to 13 and
                    // 18, give delta 8 with the phase still Began.
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                break;
            case Event::Kind::Up:
                if (!t) break;
                // The touch began in this same pass. Its Up goes back to the queue and blocks the
                // finger, so later events cannot overtake it; next frame the phase is Stationary
                // by then and the Up ends the touch.
                if (t->phase == TouchPhase::Began) {
                    deferred.push_back(e);
                    deferredFingers.push_back(e.finger);
                    break;
                }
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                t->phase = TouchPhase::Ended;
                break;
        }
    }
    // Deferred events become the start of the new queue, ahead of whatever arrives before the next
    // frame.
    s.pending = std::move(deferred);

    for (size_t i = 0; i < s.keys.size(); ++i) {
        s.keysDown[i] = s.keyQueueDown[i];
        s.keysUp[i] = s.keyQueueUp[i];
        // A key pressed and released between frames is no longer held, yet reads as down for this
        // one frame, with keysDown and keysUp both set.
        s.keys[i] = s.keyHeld[i] || s.keysDown[i];
        s.keyQueueDown[i] = s.keyQueueUp[i] = false;
    }
    for (size_t i = 0; i < 3; ++i) {
        s.mouseDown[i] = s.mouseQueueDown[i];
        s.mouseUp[i] = s.mouseQueueUp[i];
        s.mouse[i] = s.mouseHeld[i] || s.mouseDown[i];
        s.mouseQueueDown[i] = s.mouseQueueUp[i] = false;
    }
    // Keep the old position before overwriting it: GetAxis takes the difference, so a move from x
    // 100 to 125 reads 2.5.
    s.mousePrev = s.mousePos;
    s.mousePos = s.mouseQueued;
    s.scroll = s.scrollQueued;
    s.scrollQueued = Vec2(0.0f);
}

void Input::Reset() {
    // The held flags go too, so KeyEvent ignores the later release of a key that was down at the
    // reset.
    S() = State{};
    pointerOverUi_ = false;
}

}  // namespace engine
