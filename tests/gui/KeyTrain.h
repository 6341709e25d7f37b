// Keys as a person's keyboard sends them while the program runs its windows:
// through the X server's XTest, from a thread of its own, with real time
// between them. The program sees them as it sees any key, in whichever
// window has the keyboard when they arrive.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class KeyTrain
{
public:
    using Milliseconds = std::chrono::milliseconds;

    KeyTrain() = default;
    ~KeyTrain();
    KeyTrain(const KeyTrain&) = delete;
    KeyTrain& operator=(const KeyTrain&) = delete;

    // `key` is an X keysym name ("Return", "space", "l"). Each key is sent
    // `after` the previous one went up; with a `gate`, not before the gate
    // is open either (a window the previous key answered has gone), so that
    // a machine slower than a person still gets the keys in the same order.
    KeyTrain& Tap(const std::string& key, Milliseconds after = Milliseconds(0),
                  const std::atomic<bool>* gate = nullptr);
    // Down for `held`, as a person holds it: the server repeats it.
    KeyTrain& Hold(const std::string& key, Milliseconds held, Milliseconds after = Milliseconds(0));
    // Only the press of `key`, or only its release: the key stays down in
    // between, while the test does what it does with the keyboard.
    KeyTrain& Press(const std::string& key, Milliseconds after = Milliseconds(0));
    KeyTrain& Release(const std::string& key, Milliseconds after = Milliseconds(0));
    // `modifier` ("Control_L", "Alt_L") down around a tap of `key`.
    KeyTrain& Chord(const std::string& modifier, const std::string& key,
                    Milliseconds after = Milliseconds(0));
    // Characters as typed on the display's layout, Shift where they need it.
    KeyTrain& Type(const std::string& text, Milliseconds every = Milliseconds(15));
    // The pointer moved to (`x`, `y`) on the screen and the first button
    // clicked there, `after` the previous step.
    KeyTrain& Click(int x, int y, Milliseconds after = Milliseconds(0));

    void Start();
    // Every key has been sent and the X server has taken it.
    bool Done() const { return m_done; }

private:
    struct Step
    {
        std::string key;      // empty: a click at `x`, `y`
        std::string modifier; // empty: none
        Milliseconds after;
        Milliseconds held;
        const std::atomic<bool>* gate;
        int x = 0, y = 0;
        bool down = true, up = true; // the key's press, its release
    };
    void Send();

    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

// Gives the keysym `key` a keycode of the display's keyboard when it has
// none (Xvfb's has none for ISO_Enter): a spare keycode is mapped to it.
// True once the program's toolkit knows a keycode for it.
bool KeyOnKeyboard(const std::string& key);

// Makes the program take every event the X server has sent it so far, keys
// of a finished KeyTrain included, and run what they queued.
void ReceiveSentKeys();

// Records the presses and releases of some keys as the program takes them
// up, on the program's clock: at the moment the key guard judges them, just
// before it, a held key's repeats too. (A key read from the X server can
// wait in the toolkit's queue behind other events before that.)
class PressCounter
{
public:
    using Time = std::chrono::steady_clock::time_point;

    explicit PressCounter(const std::vector<std::string>& keys);
    ~PressCounter();
    PressCounter(const PressCounter&) = delete;
    PressCounter& operator=(const PressCounter&) = delete;

    // When each press came, repeats included, in order. A key that was
    // down when the program lost the keyboard, or was pressed where the
    // program did not have it, counts its first repeat as a press.
    const std::vector<Time>& Presses() const { return m_presses; }
    int Repeats() const { return m_repeats; }
    int Releases() const { return m_releases; }
    // When the last release came; the epoch when none came.
    Time LastRelease() const { return m_lastRelease; }

private:
    friend struct PressSnooper;

    std::vector<unsigned> m_keycodes;
    std::vector<unsigned> m_down;
    unsigned m_snooper = 0;
    std::vector<Time> m_presses;
    int m_repeats = 0;
    int m_releases = 0;
    Time m_lastRelease;
};
