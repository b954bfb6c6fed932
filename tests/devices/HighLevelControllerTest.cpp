/*
 * Feeds scripted key presses and stick moves into the running device control and compares the pad
 * messages that the high-level controller hands to registered clients. A typical test registers a
 * PadClient with a pointer to an event mask, changes the scripted devices, calls Frame() and then
 * reads the messages the client recorded. The devices and the controller are shared by the whole
 * test body, so a key left pressed still counts in the next frame. The last test takes the same
 * path through the engine harness and its real frame loop instead of the fixture.
 */
#include "tests/devices/ControllerFixture.h"
#include "tests/support/EngineHarness.h"

namespace {

// The index is a bit position in the button word, not a mask: space sets bit 14, so its press is
// expected as Down(14).
constexpr uint32_t Down(uint32_t index) {
    return PadButtonDownMessage | index;
}
constexpr uint32_t Up(uint32_t index) {
    return PadButtonUpMessage | index;
}

// Button messages carry the fixed value -1; which button it was and whether it went down or up are
// in the message number alone.
PadMessage ButtonMessage(uint32_t message) {
    return {message, PadEventButtons, -1};
}
// The axis number is added to the base message. The tests below expect x under axes 0 and 2 and y
// under axes 1 and 3, so one stick move gives two messages with the same value.
PadMessage AxisMessage(uint32_t axis, int value) {
    return {PadAxisMessage + axis, PadEventAxes, value};
}

class HighLevelControllerTest : public ControllerFixture {
protected:
    // Member initialisers run before the constructor body, so the keyboard and joystick below are
    // already attached when the device control starts and lists its devices.
    HighLevelControllerTest() { StartDeviceControl(); }

    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    platform::ScriptedJoystick& joystick = input.AttachJoystick(kJoystickGuidA);
};

TEST_F(HighLevelControllerTest, StartsWithTheDeviceControlAndAnswersItsIds) {
    // The engine first, the menu clock, the controller, then the device control itself.
    ASSERT_EQ(server.GetClientCount(), 4u);
    EXPECT_EQ(server.GetClient(0), static_cast<IRVClient*>(&Engine()));
    EXPECT_EQ(server.GetClient(2), static_cast<IRVClient*>(&Controller()));
    EXPECT_EQ(Engine().GetDeviceList().size(), 2u);

    for (uint32_t id : {IRVUnknownId, IRVClientId, IRVComponentServerId, HighLevelControllerId}) {
        void* out = nullptr;
        EXPECT_EQ(Controller().QueryInterface(id, &out), 1) << std::hex << id;
        EXPECT_NE(out, nullptr);
    }
    // Starts out non-null so that the check below proves the refused query itself wrote null.
    void* out = &out;
    EXPECT_EQ(Controller().QueryInterface(IRVDeviceControlId, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(HighLevelControllerTest, OneDownPerPressAndOneUpPerRelease) {
    PadClient client;
    Controller().Register(&client, &PadEventButtons);
    keyboard.Press(keys::kSpace);
    // Holding the key over several frames would show up as extra Down messages if the state were
    // sent instead of its changes.
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    keyboard.Release(keys::kSpace);
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    EXPECT_EQ(client.messages, (std::vector<PadMessage>{ButtonMessage(Down(14)), ButtonMessage(Up(14))}));
    ASSERT_EQ(client.senders.size(), 2u);
    // The first cast picks the component server base, so the comparison names exactly one
    // IRVUnknown address for the sender.
    EXPECT_EQ(client.senders[0], static_cast<IRVUnknown*>(static_cast<IRVComponentServer*>(&Controller())));
}

TEST_F(HighLevelControllerTest, ChangesOfOneFrameGoInAscendingBitOrder) {
    PadClient client;
    Controller().Register(&client, &PadEventButtons);
    keyboard.Press(keys::kSpace);
    keyboard.Press(keys::kEscape);
    keyboard.Press(keys::kS);
    Frame();
    keyboard.Release(keys::kSpace);
    keyboard.Release(keys::kEscape);
    keyboard.Press(keys::kA);
    Frame();
    // Up arrow: direction bit 4 only; the stick byte goes as an axis message, which this client did not ask
    // for.
    keyboard.Press(keys::kUp);
    Frame();
    // Order follows the bit, not the order of the key calls and not downs before ups. Frame one
    // has space 14, escape 3 and S 13, giving 3, 13, 14; frame two releases 3 and 14 and presses
    // 12, giving Up 3, Down 12, Up 14.
    EXPECT_EQ(client.messages, (std::vector<PadMessage>{
                                   ButtonMessage(Down(3)),
                                   ButtonMessage(Down(13)),
                                   ButtonMessage(Down(14)),
                                   ButtonMessage(Up(3)),
                                   ButtonMessage(Down(12)),
                                   ButtonMessage(Up(14)),
                                   ButtonMessage(Down(4)),
                               }));
}

TEST_F(HighLevelControllerTest, EachDeviceReportsItsOwnChanges) {
    PadClient client;
    Controller().Register(&client, &PadEventButtons);
    keyboard.Press(keys::kEscape);
    joystick.Press(0);
    Frame();
    keyboard.Release(keys::kEscape);
    Frame();
    // Escape and joystick button 0 both play bit 3. Changes are tracked for each device, so two
    // Downs arrive, and releasing escape sends an Up although the joystick still holds the same
    // bit.
    EXPECT_EQ(client.messages, (std::vector<PadMessage>{ButtonMessage(Down(3)), ButtonMessage(Down(3)),
                                                        ButtonMessage(Up(3))}));
    // The merged word still shows the joystick's start.
    EXPECT_EQ(Engine().GetButtons(), PadButtonStart);
}

TEST_F(HighLevelControllerTest, OffCentreAxesOnEveryPass) {
    PadClient client;
    Controller().Register(&client, &PadEventAxes);
    joystick.SetAxes(40, 128);
    Frame();
    // The first pass of the frame runs before the update has read the stick.
    const std::vector<PadMessage> pass = {AxisMessage(0, 40), AxisMessage(2, 40)};
    // Axis values are repeated on every pass, unlike buttons. Three passes after the update each
    // send x = 40 twice, six messages in all; y rests at 128 and sends nothing.
    std::vector<PadMessage> expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), pass.begin(), pass.end());
    }
    EXPECT_EQ(client.messages, expected);

    client.messages.clear();
    keyboard.Press(keys::kDown);
    Frame();
    // The keyboard is first in the list; then the joystick.
    const std::vector<PadMessage> both = {AxisMessage(1, 255), AxisMessage(3, 255), AxisMessage(0, 40),
                                          AxisMessage(2, 40)};
    const std::vector<PadMessage> joystickOnly = {AxisMessage(0, 40), AxisMessage(2, 40)};
    // The first pass of this frame still sees the state of the last one, so it sends the
    // joystick's two messages only. The three later passes send four each, making 2 + 3 * 4 = 14.
    expected = joystickOnly;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), both.begin(), both.end());
    }
    EXPECT_EQ(client.messages, expected);
}

TEST_F(HighLevelControllerTest, MasksSelectTheEventClasses) {
    struct Case {
        uint32_t mask;
        bool buttons;
        bool axes;
    };
    // Bit value 2 selects buttons and 4 selects axes, so 6 gives both and 1 gives neither. The
    // left arrow serves every row because it changes a button bit and moves the stick byte.
    const Case cases[] = {{2, true, false}, {4, false, true}, {6, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        PadClient client;
        Controller().Register(&client, &c.mask);
        keyboard.Press(keys::kLeft);
        Frame();
        keyboard.Release(keys::kLeft);
        Frame();
        // The client lives only for this row, so it has to leave the controller before it is
        // destroyed, or the next frame would send to a dead object.
        Controller().Unregister(&client);
        auto has = [&](uint32_t eventClass) {
            return std::any_of(client.messages.begin(), client.messages.end(),
                               [&](const PadMessage& m) { return m.eventClass == eventClass; });
        };
        EXPECT_EQ(has(PadEventButtons), c.buttons) << "mask " << c.mask;
        EXPECT_EQ(has(PadEventAxes), c.axes) << "mask " << c.mask;
    }
}

TEST_F(HighLevelControllerTest, UnregisteringDuringASendMissesNobody) {
    PadClient first;
    PadClient second;
    PadClient third;
    // Removes itself while its first message is being delivered, which changes the client list in
    // the middle of the send. It must miss the second change of the frame, while the other two
    // still get both.
    first.onReceive = [&](uint32_t) { Controller().Unregister(&first); };
    Controller().Register(&first, &PadEventButtons);
    Controller().Register(&second, &PadEventButtons);
    Controller().Register(&third, &PadEventButtons);
    keyboard.Press(keys::kSpace);
    keyboard.Press(keys::kEscape);
    Frame();
    EXPECT_EQ(first.messages.size(), 1u);
    EXPECT_EQ(second.messages.size(), 2u);
    EXPECT_EQ(third.messages.size(), 2u);

    // The removal moved the last entry into the first place.
    std::vector<PadClient*> order;
    auto record = [&](PadClient* who) { return [&order, who](uint32_t) { order.push_back(who); }; };
    second.onReceive = record(&second);
    third.onReceive = record(&third);
    keyboard.Release(keys::kSpace);
    Frame();
    // From first, second, third the removal leaves third, second: the last entry fills the gap, so
    // the order of registration is not kept.
    EXPECT_EQ(order, (std::vector<PadClient*>{&third, &second}));
    EXPECT_EQ(Controller().Unregister(&first), 0);
}

TEST_F(HighLevelControllerTest, AClientRegisteredTwiceIsRemovedWhole) {
    PadClient twice;
    PadClient once;
    Controller().Register(&twice, &PadEventButtons);
    Controller().Register(&once, &PadEventButtons);
    Controller().Register(&twice, &PadEventButtons);
    keyboard.Press(keys::kSpace);
    Frame();
    EXPECT_EQ(twice.messages.size(), 2u);
    // One call removes both entries. The doubled client got the press twice and stays at two
    // messages, while the other reaches two by getting the press and the release.
    EXPECT_EQ(Controller().Unregister(&twice), 1);
    keyboard.Release(keys::kSpace);
    Frame();
    EXPECT_EQ(twice.messages.size(), 2u);
    EXPECT_EQ(once.messages.size(), 2u);
}

TEST_F(HighLevelControllerTest, RefusesANinthClientWithATrace) {
    // Sized once up front, because the controller keeps the addresses of the elements and growing
    // the vector would move them.
    std::vector<PadClient> clients(kHighLevelClientCapacity + 1);
    for (size_t i = 0; i < kHighLevelClientCapacity; ++i) {
        EXPECT_EQ(Controller().Register(&clients[i], &PadEventButtons), 1);
    }
    EXPECT_EQ(Controller().Register(&clients.back(), &PadEventButtons), 0);
    EXPECT_NE(traces.Text().find("client refused"), std::string::npos);
    EXPECT_EQ(Controller().Register(&clients.back(), nullptr), 0);
    keyboard.Press(keys::kSpace);
    Frame();
    EXPECT_EQ(clients[kHighLevelClientCapacity - 1].messages.size(), 1u);
    EXPECT_TRUE(clients.back().messages.empty());

    Controller().Unregister(&clients[0]);
    // Freeing one place is enough for the client that was refused before.
    EXPECT_EQ(Controller().Register(&clients.back(), PadEventButtons), 1);
}

// Uses the base fixture, because the constructor of HighLevelControllerTest would start a device
// control. The pass is delivered by hand and has no device list to read from.
TEST_F(ControllerFixture, WithoutADeviceControlAPassSendsNothing) {
    CRVHighLevelController orphan;
    PadClient client;
    orphan.Register(&client, &PadEventAxes);
    orphan.Receive(nullptr, UpdateMessage, 0, 0);
    EXPECT_TRUE(client.messages.empty());
}

// The whole path in the frame loop: scripted key, controller engine, high-level controller, client.
TEST(HighLevelControllerHarness, AKeyTappedWithinAFrameGivesOneDownAndOneUp) {
    testing_support::TempFolder folder;
    folder.Write("input.lan", "Caption\nText\n");
    testing_support::ScopedCurrentFolder currentFolder(folder.Path());
    platform::ScriptedInputSystem input;
    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    PadClient client;
    // Declared before the harness so that it is destroyed after it, since the harness
    // configuration holds a bare pointer to the provider. It can only be filled later because it
    // needs the harness window. The client stands above the harness for the same reason.
    std::unique_ptr<InputDeviceProvider> provider;
    EngineHarness harness;
    provider = std::make_unique<InputDeviceProvider>(input, harness.Window());
    harness.Config().devices = provider.get();
    harness.Config().startGame = [&](std::string&) {
        IRVHighLevelController* controller = CRVDeviceControl::GetInstance()->GetHighLevelController();
        // An EXPECT does not stop the function, so the return below tests the pointer again before
        // using it.
        EXPECT_NE(controller, nullptr);
        return controller && controller->Register(&client, &PadEventButtons);
    };
    ASSERT_FALSE(harness.Start());
    EXPECT_FALSE(harness.Run(2, 20));
    keyboard.Tap(keys::kSpace);
    EXPECT_FALSE(harness.Run(3, 20));
    // The key is already up when the next frame reads it, yet the tap counts as held for one
    // update: that frame sends the Down and a later one the Up.
    EXPECT_EQ(client.messages, (std::vector<PadMessage>{ButtonMessage(Down(14)), ButtonMessage(Up(14))}));
    EXPECT_TRUE(harness.Window().MessageBoxes().empty());
}

} // namespace
