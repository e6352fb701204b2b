/*
 * Checks the event's subscription list: handlers run in order with the arguments, tokens remove
 * them, and the list may change during a call. Each handler writes to a shared list of strings, so
 * order and omissions show in one comparison.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MulticastEvent.h"

namespace cvx {
namespace {

TEST(MulticastEventTest, CallsHandlersInSubscriptionOrderWithTheArguments) {
    MulticastEvent<int, const std::string&> event;
    std::vector<std::string> calls;
    const auto a = event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    const auto b = event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));

    EXPECT_TRUE(event.Unsubscribe(a));
    EXPECT_FALSE(event.Unsubscribe(a));
    // 0 stands for "no subscription", so it matches nothing.
    EXPECT_FALSE(event.Unsubscribe(0));
    event.Invoke(2, "y");
    EXPECT_EQ(calls.back(), "b2y");
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(event.count(), 1u);

    EXPECT_EQ(event.Subscribe({}), 0u);  // an empty handler is not kept
    EXPECT_EQ(event.count(), 1u);
}

TEST(MulticastEventTest, HandlersMayChangeTheListWhileItRuns) {
    MulticastEvent<> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference and read them only when
    // invoked, after Subscribe has filled them in.
    SubscriptionToken self = 0, later = 0, added = 0;
    // Unsubscribes itself and then still uses its captured state, which must
    // live until it returns.
    auto name = std::make_shared<std::string>("self");
    self = event.Subscribe([&, name] {
        event.Unsubscribe(self);
        calls.push_back(*name);
    });
    event.Subscribe([&] {
        calls.push_back("remover");
        event.Unsubscribe(later);
        if (!added) added = event.Subscribe([&] { calls.push_back("added"); });
    });
    later = event.Subscribe([&] { calls.push_back("later"); });
    // Leaves the handler's own copy as the last owner of the string.
    name.reset();

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));  // no "later", no "added" yet
    calls.clear();
    // "self" and "later" are gone by now, and the check on added stops a second subscription.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
}

}  // namespace
}  // namespace cvx
