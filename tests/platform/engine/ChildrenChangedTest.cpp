/*
 * Checks when a parent's components hear that its list of children changed. A counting component
 * sits on two parents, and its count is compared after each create, reorder, reparent and destroy.
 */
#include "EngineFixture.h"

namespace cvx {
namespace {

class ChildrenChanged : public test::EngineTest {};

struct ChildWatcher : Component {
    int heard = 0;
    void OnTransformChildrenChanged() override { ++heard; }
};

TEST_F(ChildrenChanged, AParentHearsChildrenComeGoAndMove) {
    GameObject* parent = engine().activeScene().CreateGameObject("P");
    auto* watcher = parent->AddComponent<ChildWatcher>();
    GameObject* other = engine().activeScene().CreateGameObject("O");
    auto* otherWatcher = other->AddComponent<ChildWatcher>();

    GameObject* a = parent->CreateChild("a");
    GameObject* b = parent->CreateChild("b");
    EXPECT_EQ(watcher->heard, 2);
    b->SetAsFirstSibling();
    EXPECT_EQ(watcher->heard, 3);
    b->SetAsFirstSibling();  // already first: no change
    EXPECT_EQ(watcher->heard, 3);
    // One move notifies both sides: the old parent goes from 3 to 4 and the new one from 0 to 1.
    a->SetParent(other);
    EXPECT_EQ(watcher->heard, 4);
    EXPECT_EQ(otherWatcher->heard, 1);
    engine().Destroy(b);
    EXPECT_EQ(watcher->heard, 4);  // at the end of the frame
    Frame();
    EXPECT_EQ(watcher->heard, 5);

    // A disabled component hears nothing.
    watcher->setEnabled(false);
    // The child is still created; only the callback is withheld.
    parent->CreateChild("c");
    EXPECT_EQ(watcher->heard, 5);
}

}  // namespace
}  // namespace cvx
