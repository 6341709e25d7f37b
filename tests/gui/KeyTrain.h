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
    // `modifier` ("Control_L", "Alt_L") down around a tap of `key`.
    KeyTrain& Chord(const std::string& modifier, const std::string& key,
                    Milliseconds after = Milliseconds(0));
    // Characters as typed on the display's layout, Shift where they need it.
    KeyTrain& Type(const std::string& text, Milliseconds every = Milliseconds(15));

    void Start();
    // Every key has been sent and the X server has taken it.
    bool Done() const { return m_done; }

private:
    struct Step
    {
        std::string key;
        std::string modifier; // empty: none
        Milliseconds after;
        Milliseconds held;
        const std::atomic<bool>* gate;
    };
    void Send();

    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

// Makes the program take every event the X server has sent it so far, keys
// of a finished KeyTrain included, and run what they queued.
void ReceiveSentKeys();

// Records the presses and releases of some keys as they reach the program,
// before anything of the program judges them, on the program's clock: a
// held key's repeats too.
class PressCounter
{
public:
    using Time = std::chrono::steady_clock::time_point;

    explicit PressCounter(const std::vector<std::string>& keys);
    ~PressCounter();
    PressCounter(const PressCounter&) = delete;
    PressCounter& operator=(const PressCounter&) = delete;

    // When each press came, repeats included, in order.
    const std::vector<Time>& Presses() const { return m_presses; }
    int Repeats() const { return m_repeats; }
    // When the last release came; the epoch when none came.
    Time LastRelease() const { return m_lastRelease; }

private:
    friend struct PressFilter;

    std::vector<unsigned> m_keycodes;
    std::vector<unsigned> m_down;
    int m_xinput = -1; // the X input extension's major opcode
    std::vector<Time> m_presses;
    int m_repeats = 0;
    Time m_lastRelease;
};
