// Multicast events: order, equal-receiver removal, changes during a raise.
#include "engine/event/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{
// Registers methods and lambdas on an Event and reads a string log to see which receivers ran and
// in what order. Base and Derived write their name, the kind of method and the value, so one log
// line shows both the target and whether an override was reached. The later tests change the
// receiver list before or during a raise, or copy the event. The log pointer must be set before a
// raise, as the methods follow it unchecked.
struct Base
{
    std::vector<std::string>* log = nullptr;
    std::string name;
    virtual ~Base() = default;
    virtual void OnValue(int v) { log->push_back(name + ":base" + std::to_string(v)); }
    void Plain(int v) { log->push_back(name + ":plain" + std::to_string(v)); }
};
struct Derived : Base
{
    void OnValue(int v) override { log->push_back(name + ":derived" + std::to_string(v)); }
};
} // namespace

TEST(Event, ReceiversRunInOrderAndVirtualsDispatchToTheOverride)
{
    std::vector<std::string> log;
    Derived d;
    d.log = &log;
    d.name = "d";
    Base b;
    b.log = &log;
    b.name = "b";
    Event<int> e;
    // The member pointer names Base, but a call through a pointer to a virtual method dispatches
    // on the object, so d logs "derived".
    e.Add(&d, &Base::OnValue);
    e.Add(&b, &Base::Plain);
    e.Add([&](int v) { log.push_back("lambda" + std::to_string(v)); });
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"d:derived3", "b:plain3", "lambda3"}));
}

TEST(Event, RemoveTakesAnEqualReceiverOnly)
{
    std::vector<std::string> log;
    Base a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    Event<int> e;
    e.Add(&a, &Base::Plain);
    e.Add(&b, &Base::Plain);
    e.Add(&a, &Base::OnValue);
    EXPECT_FALSE(e.Remove(&b, &Base::OnValue)); // same method, other target: not equal
    // The third receiver shares this target but not the method, so it stays, and two of three are
    // left.
    EXPECT_TRUE(e.Remove(&a, &Base::Plain));
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:plain1", "a:base1"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, RaisingAnEmptyListDoesNothing)
{
    Event<> e;
    e.Invoke();
    EXPECT_TRUE(e.IsEmpty());
}

TEST(Event, ChangesDuringARaiseAreSafe)
{
    Event<int> e;
    std::vector<std::string> log;
    // Captured by reference because the id is known only once Add has returned; the first receiver
    // reads it when the raise runs.
    ReceiverId second = 0;
    e.Add([&](int) {
        log.push_back("first");
        e.Remove(second);                                    // removed before it runs: skipped
        e.Add([&](int) { log.push_back("added"); });         // runs from the next raise on
    });
    second = e.Add([&](int) { log.push_back("second"); });
    ReceiverId self = 0;
    self = e.Add([&](int) {
        log.push_back("self");
        e.Remove(self); // removing itself while running
    });
    e.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self"}));
    log.clear();
    // This raise removes an id that is already gone and adds a further receiver, which again has
    // to wait. Hence "added" appears once.
    e.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, CopyingAnEventCopiesNoReceivers)
{
    Event<int> e;
    int calls = 0;
    e.Add([&](int) { ++calls; });
    Event<int> copy = e;
    copy.Invoke(0);
    EXPECT_EQ(calls, 0);
}
