// The input manager on a game widget inside a real interface: window events in, tick by tick.
#include <gtest/gtest.h>

#include <SFML/Graphics/Transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "client/input/InputManager.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "support/LogCapture.h"

namespace {

using Button = gui3::MouseEvent::Button;
using sf::Keyboard;

// The braces zero the whole event, so the modifier keys read as not pressed.
sf::Event keyEvent(sf::Event::EventType type, Keyboard::Key code) {
    sf::Event event{};
    event.type = type;
    event.key.code = code;
    return event;
}
sf::Event press(Keyboard::Key code) { return keyEvent(sf::Event::KeyPressed, code); }
sf::Event release(Keyboard::Key code) { return keyEvent(sf::Event::KeyReleased, code); }

sf::Event text(sf::Uint32 unicode) {
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = unicode;
    return event;
}

sf::Event move(int x, int y) {
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}

sf::Event button(sf::Event::EventType type, sf::Mouse::Button which, int x, int y) {
    sf::Event event{};
    event.type = type;
    event.mouseButton = {which, x, y};
    return event;
}

sf::Event wheel(sf::Mouse::Wheel which, float delta, int x, int y) {
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = {which, delta, x, y};
    return event;
}

sf::Event plain(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

// The set gives its keys in ascending order, whatever order they were pressed in, so expected
// lists are sorted by code.
std::vector<int> codes(const std::set<gui3::Key>& keys) {
    std::vector<int> result;
    for (gui3::Key key : keys) result.push_back(gui3::Key::toInt32(key));
    return result;
}

// What the manager holds, read as a script tick would.
struct Snapshot {
    std::vector<int> held;
    // Keys that went down since the last clearing, including those already released.
    std::vector<int> presses;
    std::vector<std::uint32_t> text;
    // x is the horizontal wheel, y the vertical one.
    sf::Vector2f scroll;
    // In the widget's own units, not window pixels.
    sf::Vector2f position;
    bool mouseOver = false;
    std::vector<bool> buttons;

    // Floats are compared exactly; the tests use halves and quarters, which a float holds without
    // rounding.
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by its argument's type and prints both snapshots in full when a comparison
// fails.
void PrintTo(const Snapshot& s, std::ostream* out) {
    const auto list = [out](const auto& values) {
        for (auto value : values) *out << value << ' ';
        *out << "| ";
    };
    *out << "held ";
    list(s.held);
    *out << "presses ";
    list(s.presses);
    *out << "text ";
    list(s.text);
    *out << "scroll " << s.scroll.x << ',' << s.scroll.y << " position " << s.position.x << ','
         << s.position.y << " over " << s.mouseOver << " buttons ";
    list(s.buttons);
}

Snapshot snapshot(const qor::InputManager& input) {
    Snapshot s{codes(input.getHeldKeys()),
               codes(input.getCurrentFrameKeyPresses()),
               input.getTextInput(),
               input.getScrollAmount(),
               input.getMousePosition(),
               input.hasMouseFocus(),
               {}};
    // Walks the enum by number, which gives the six entries that noButtons has: Left, Right,
    // Middle, the two extra buttons and Other.
    for (unsigned b = Button::Left; b <= Button::Other; ++b)
        s.buttons.push_back(input.isMouseButtonPressed(static_cast<Button>(b)));
    return s;
}

// A game widget at (100, 50) in an open window, drawn at twice its size, so a window point
// (x, y) is ((x - 100) / 2, (y - 50) / 2) in its own units; it has the keyboard focus.
struct Scene {
    // The manager is built with the members, before this body runs, so the focus taken at the end
    // reaches it as a change. The widget has to be in the interface by then for keyboard events to
    // be sent its way.
    explicit Scene(guitest::TestApplication& app) : interface(&app) {
        game->setRect(100, 50, 480, 270);
        game->setCustomTransform(sf::Transform().scale(2, 2));
        interface.getRootContainer().add(game);
        interface.openWindow();
        gltest::pinLoadedDrivers();
        game->stealFocus();
    }

    // No tick runs between the events, so they all count as input of the same tick.
    void send(const std::vector<sf::Event>& events) {
        for (const sf::Event& event : events) interface.processEvent(event);
    }
    // One frame's ticks: the game's own tick at priority 0 reads the input, then the clearing runs.
    Snapshot tick() {
        Snapshot seen;
        // The handle removes the callback when the function returns; otherwise a later tick would
        // write to a local that no longer exists.
        CallbackManager<>::ScopedHandle handle = game->addTickCallback([&] { seen = snapshot(input); }, 0);
        interface.getRootContainer().fireTick();
        return seen;
    }

    gui3::Interface interface;
    std::shared_ptr<gui3::Widget> game = std::make_shared<gui3::Widget>();
    // Built on the widget, so it is declared after it and destroyed before it.
    qor::InputManager input{*game};
};

class InputManagerTest : public ::testing::Test {
protected:
    guitest::TestApplication app;
    // Takes app by reference, so app must be declared above it.
    Scene scene{app};
    qor::InputManager& input = scene.input;
};

const std::vector<bool> noButtons(6, false);

TEST_F(InputManagerTest, WindowEventsBecomeInput) {
    using E = sf::Event;
    // The position stays here until a move reaches the widget.
    const sf::Vector2f origin;
    // Where the window point (105, 53) falls: (5 / 2, 3 / 2).
    const sf::Vector2f inside(2.5f, 1.5f);
    struct Row {
        std::string name;
        std::vector<sf::Event> events;
        Snapshot expected;
    };
    // A press stays listed after the release, while the held key does not. Repeated presses of Z
    // count once. The wheel row gives x = 2 and y = 1.5 - 0.25 = 1.25. Only a move changes the
    // position, so a click at (300, 250) leaves it alone. Without a button down, a move outside is
    // not recorded; with one pressed inside, the widget keeps getting moves, and (2, 2) becomes
    // (-98 / 2, -48 / 2) = (-49, -24).
    const std::vector<Row> rows = {
        {"nothing", {}, {{}, {}, {}, {}, origin, false, noButtons}},
        {"press",
         {press(Keyboard::B), press(Keyboard::A)},
         {{0, 1}, {0, 1}, {}, {}, origin, false, noButtons}},
        {"press and release",
         {press(Keyboard::A), release(Keyboard::A)},
         {{}, {0}, {}, {}, origin, false, noButtons}},
        {"auto-repeat",
         {press(Keyboard::Z), press(Keyboard::Z), press(Keyboard::Z)},
         {{25}, {25}, {}, {}, origin, false, noButtons}},
        {"unidentified key", {press(Keyboard::Unknown)}, {{-1}, {-1}, {}, {}, origin, false, noButtons}},
        {"release only", {release(Keyboard::Space)}, {{}, {}, {}, {}, origin, false, noButtons}},
        {"text",
         {text(65), text(0x1F600), text(233)},
         {{}, {}, {65, 0x1F600, 233}, {}, origin, false, noButtons}},
        {"wheels sum apart",
         {wheel(sf::Mouse::VerticalWheel, 1.5f, 200, 100), wheel(sf::Mouse::VerticalWheel, -0.25f, 200, 100),
          wheel(sf::Mouse::HorizontalWheel, 2.f, 200, 100)},
         {{}, {}, {}, {2.f, 1.25f}, origin, false, noButtons}},
        {"wheel outside",
         {wheel(sf::Mouse::VerticalWheel, 1.f, 5, 5)},
         {{}, {}, {}, {}, origin, false, noButtons}},
        {"move in", {move(105, 53)}, {{}, {}, {}, {}, inside, true, noButtons}},
        {"move out", {move(105, 53), move(10, 10)}, {{}, {}, {}, {}, inside, false, noButtons}},
        {"window left", {move(105, 53), plain(E::MouseLeft)}, {{}, {}, {}, {}, inside, false, noButtons}},
        {"press keeps position",
         {move(105, 53), button(E::MouseButtonPressed, sf::Mouse::Right, 300, 250)},
         {{}, {}, {}, {}, inside, true, {false, true, false, false, false, false}}},
        {"buttons",
         {button(E::MouseButtonPressed, sf::Mouse::Left, 300, 250),
          button(E::MouseButtonPressed, sf::Mouse::Middle, 300, 250),
          button(E::MouseButtonPressed, sf::Mouse::XButton1, 300, 250),
          button(E::MouseButtonPressed, sf::Mouse::XButton2, 300, 250),
          button(E::MouseButtonReleased, sf::Mouse::Middle, 300, 250)},
         {{}, {}, {}, {}, origin, false, {true, false, false, true, true, false}}},
        {"captured move and release outside",
         {button(E::MouseButtonPressed, sf::Mouse::Left, 300, 250), move(2, 2),
          button(E::MouseButtonReleased, sf::Mouse::Left, 2, 2)},
         {{}, {}, {}, {}, {-49.f, -24.f}, false, noButtons}},
        {"press outside",
         {button(E::MouseButtonPressed, sf::Mouse::Left, 5, 5)},
         {{}, {}, {}, {}, origin, false, noButtons}},
        {"other window events",
         {plain(E::Resized), plain(E::GainedFocus), plain(E::MouseEntered)},
         {{}, {}, {}, {}, origin, false, noButtons}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene per row keeps keys, buttons and position from leaking into the next one.
        Scene fresh(app);
        fresh.send(row.events);
        EXPECT_EQ(snapshot(fresh.input), row.expected);
    }
}

TEST_F(InputManagerTest, TheTickSeesOneTickOfInputThenItIsCleared) {
    // A goes down and up, so it shows among the presses only; LShift, code 38, also stays held.
    scene.send({press(Keyboard::A), release(Keyboard::A), press(Keyboard::LShift), text(65),
                wheel(sf::Mouse::VerticalWheel, 1.f, 200, 100),
                wheel(sf::Mouse::HorizontalWheel, -3.f, 200, 100), move(105, 53),
                button(sf::Event::MouseButtonPressed, sf::Mouse::Left, 105, 53)});
    const std::vector<bool> left = {true, false, false, false, false, false};
    const Snapshot during = scene.tick();
    EXPECT_EQ(during, (Snapshot{{38}, {0, 38}, {65}, {-3.f, 1.f}, {2.5f, 1.5f}, true, left}));
    // After the tick, presses, text and scroll are gone, while held keys, position, mouse focus
    // and buttons describe a lasting state and stay.
    EXPECT_EQ(snapshot(input), (Snapshot{{38}, {}, {}, {}, {2.5f, 1.5f}, true, left}));
    // Reading consumes nothing; a held key stays through further ticks.
    EXPECT_EQ(scene.tick(), snapshot(input));
    EXPECT_EQ(scene.tick().held, std::vector<int>{38});
    EXPECT_EQ(input.getPressedKeys(), input.getHeldKeys());
}

TEST_F(InputManagerTest, AWindowWithoutInputFocusDropsHeldKeysEveryTick) {
    // W is 22 and D is 3, counting letters from A = 0. Losing the window focus does not drop W at
    // once: the tick still sees it, and the clearing afterwards removes it.
    scene.send({press(Keyboard::W), plain(sf::Event::LostFocus)});
    EXPECT_FALSE(scene.interface.isFocused());
    EXPECT_EQ(scene.tick().held, std::vector<int>{22});
    EXPECT_TRUE(input.getHeldKeys().empty());
    // A press that arrives without focus likewise lasts for one tick.
    scene.send({press(Keyboard::D)});
    EXPECT_EQ(scene.tick().held, std::vector<int>{3});
    EXPECT_TRUE(input.getHeldKeys().empty());
    // With focus back, the key survives the clearing.
    scene.send({plain(sf::Event::GainedFocus), press(Keyboard::D)});
    scene.tick();
    EXPECT_EQ(codes(input.getHeldKeys()), std::vector<int>{3});
}

TEST_F(InputManagerTest, FocusInsideTheWindowOnlyMovesTheFlagAndTheKeyboard) {
    // The focus messages are at trace level and would be dropped otherwise.
    Logger("InputManager").getSpdLogger()->set_level(spdlog::level::trace);
    testsupport::LogCapture log{{"InputManager"}, testsupport::LogCapture::LoggersLevel};
    EXPECT_TRUE(input.hasKeyFocus());
    scene.send({press(Keyboard::A)});
    auto other = std::make_shared<gui3::Widget>();
    other->setRect(0, 0, 10, 10);
    scene.interface.getRootContainer().add(other);
    // The focus moves to another widget while the window keeps its own, so A stays held.
    other->stealFocus();
    EXPECT_FALSE(input.hasKeyFocus());
    EXPECT_EQ(log.take(), "trace|Keyboard focus lost\n");
    EXPECT_EQ(codes(input.getHeldKeys()), std::vector<int>{0});
    // These go to the other widget. The release of A is among them, so the manager still holds A,
    // and it sees neither the text nor B.
    scene.send({release(Keyboard::A), text(97), press(Keyboard::B)});
    EXPECT_EQ(codes(input.getHeldKeys()), std::vector<int>{0});
    EXPECT_TRUE(input.getTextInput().empty());
    scene.game->stealFocus();
    EXPECT_TRUE(input.hasKeyFocus());
    EXPECT_EQ(log.take(), "trace|Keyboard focus gained\n");
    // A manager built on an already focused widget starts with the flag set.
    qor::InputManager late(*scene.game);
    EXPECT_TRUE(late.hasKeyFocus());
}

TEST_F(InputManagerTest, DirectCallsApplyTheSameRules) {
    gui3::Widget detached;
    qor::InputManager manager(detached);
    gui3::KeyEvent key;
    key.key = gui3::Key::fromInt32(5);
    // The event's type is left at its default, which counts as a press.
    manager.handleKeyEvent(key);
    // The key in this event is still 5, yet a text event adds only its character.
    key.type = gui3::KeyEvent::Text;
    key.character = 0x263A;
    manager.handleKeyEvent(key);
    gui3::MouseEvent scroll;
    scroll.type = gui3::MouseEvent::WheelHorizontal;
    scroll.wheelDelta = 0.5f;
    manager.handleMouseEvent(scroll);
    EXPECT_EQ(snapshot(manager), (Snapshot{{5}, {5}, {0x263A}, {0.5f, 0.f}, {}, false, noButtons}));
    // Events that reach the widget count once: the direct calls are not also the callbacks.
    detached.fireMouseEvent(scroll);
    // 0.5 from the direct call and 0.5 from the widget's event.
    EXPECT_EQ(manager.getScrollAmount(), sf::Vector2f(1.f, 0.f));
    // Without an interface there is no window focus to lose: held keys stay.
    detached.fireTick();
    EXPECT_EQ(snapshot(manager), (Snapshot{{5}, {}, {}, {}, {}, false, noButtons}));
    // Other is 5, so 6 is the first value past the end.
    EXPECT_THROW((void)manager.isMouseButtonPressed(static_cast<Button>(6)), std::out_of_range);
}

TEST_F(InputManagerTest, ADestroyedManagerLeavesNoCallbacksBehind) {
    // Built and destroyed before any event, so a callback it left on the widget would run on freed
    // memory in the steps below, which go through key, mouse, wheel, focus and tick.
    auto early = std::make_unique<qor::InputManager>(*scene.game);
    early.reset();
    scene.send({press(Keyboard::Q), move(105, 53), wheel(sf::Mouse::VerticalWheel, 1.f, 105, 53),
                plain(sf::Event::LostFocus)});
    scene.game->stealFocus();
    scene.tick();
    // The widget may also go first; the manager's handles then find nothing to remove.
    auto widget = std::make_unique<gui3::Widget>();
    auto orphan = std::make_unique<qor::InputManager>(*widget);
    widget.reset();
    orphan.reset();
}

}  // namespace
