/*
 * Tests TComponent's owner tree, its removal notices, its per-owner names, the designing and
 * loading flags, and its published property list. TProbe counts its destruction through a caller's
 * int and holds one unowned Target, which its Notification override clears when that component is
 * removed. Each test builds a small tree on the heap or stack, deletes parts of it, and checks
 * counts, lookups and cleared references.
 */
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include "platform/classes/Exceptions.h"
#include "platform/classes/PropertyList.h"

namespace {
// Counts destructions and keeps a reference it does not own.
class TProbe : public TComponent {
public:
    KV_CLASS_NAME(TProbe)
    TProbe(TComponent* owner, int* destroyed) : TComponent(owner), destroyed_(destroyed) { ListenToSiblings(); }
    // Writes through the caller's pointer, so the counter must outlive every probe; each test
    // declares it before any probe.
    ~TProbe() override { ++*destroyed_; }

    // Stores the target, and for a non-null one registers with FreeNotification so the target
    // reports its removal even under another owner.
    void Watch(TComponent* target)
    {
        Target = target;
        if (target)
            target->FreeNotification(this);
    }
    TComponent* Target = nullptr;

protected:
    // The base handling runs first; Target is cleared only on opRemove of that exact component, so
    // other removals leave it.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove && component == Target)
            Target = nullptr;
    }

private:
    int* destroyed_;
};
} // namespace

// Four probes exist, but root counts only child and second, because the grandchild is owned by
// child.
TEST(ComponentTest, OwnerFreesItsTreeAndEarlyFreedLeaveIt)
{
    int destroyed = 0;
    auto* root = new TProbe(nullptr, &destroyed);
    auto* child = new TProbe(root, &destroyed);
    new TProbe(child, &destroyed);
    auto* second = new TProbe(root, &destroyed);
    ASSERT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(second->ComponentIndex(), 1);

    // Trace: child and the grandchild go, so destroyed is 2, second moves to index 0, and index 1
    // throws EListError.
    delete child; // takes its own child with it
    EXPECT_EQ(destroyed, 2);
    ASSERT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(root->Components(0), second);
    EXPECT_THROW(root->Components(1), EListError);

    // Freeing root frees second too, bringing destroyed to 4.
    delete root;
    EXPECT_EQ(destroyed, 4);
}

TEST(ComponentTest, ReferencesAreDroppedWhenTheTargetIsFreed)
{
    int destroyed = 0;
    TProbe formA(nullptr, &destroyed);
    TProbe formB(nullptr, &destroyed);
    auto* sibling = new TProbe(&formA, &destroyed);
    auto* watcherA = new TProbe(&formA, &destroyed);
    auto* watcherB = new TProbe(&formB, &destroyed);
    // No Watch call here; watcherA hears of sibling's removal only because its constructor calls
    // ListenToSiblings.
    watcherA->Target = sibling; // same owner: told as a listener
    watcherB->Watch(sibling);   // another owner: asked for notification
    delete sibling;
    EXPECT_EQ(watcherA->Target, nullptr);
    EXPECT_EQ(watcherB->Target, nullptr);

    // A watcher freed first must not be told anything later.
    auto* target = new TProbe(&formA, &destroyed);
    watcherB->Watch(target);
    delete watcherB;
    delete target;
    // Counts sibling, watcherB and target; formA and formB free watcherA only when they leave
    // scope.
    EXPECT_EQ(destroyed, 3);
}

TEST(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* one = new TComponent(&owner);
    auto* two = new TComponent(&owner);
    one->SetName("sbBackground");
    // Lookup ignores case, so the upper-case spelling finds one.
    EXPECT_EQ(owner.FindComponent("SBBACKGROUND"), one);
    try {
        two->SetName("SbBackground");
        FAIL() << "duplicate name taken";
    } catch (const EComponentError& e) {
        // The message quotes the rejected spelling, not the stored one.
        EXPECT_STREQ(e.what(), "A component named SbBackground already exists");
    }
    EXPECT_THROW(two->SetName("1st"), EComponentError);
    EXPECT_THROW(two->SetName("a b"), EComponentError);
    // Each rejected SetName leaves the previous empty name in place.
    EXPECT_EQ(two->Name(), "");
    two->SetName("timer_2");
    one->SetName("sbBackground"); // its own name again is fine
    EXPECT_EQ(owner.FindComponent("timer_2"), two);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(ComponentTest, NameLookupFollowsRenamesAndRemovals)
{
    TComponent owner(nullptr);
    auto* one = new TComponent(&owner);
    one->SetName("timerA");
    // Renaming frees the old name at once.
    one->SetName("timerB");
    EXPECT_EQ(owner.FindComponent("timerA"), nullptr);
    EXPECT_EQ(owner.FindComponent("TIMERB"), one);
    delete one;
    EXPECT_EQ(owner.FindComponent("timerB"), nullptr);
    auto* two = new TComponent(&owner);
    two->SetName("timerB"); // the name is free again

    // A named component that changes owner takes its name along.
    TComponent other(nullptr);
    other.InsertComponent(two);
    EXPECT_EQ(owner.FindComponent("timerB"), nullptr);
    EXPECT_EQ(other.FindComponent("timerB"), two);
    EXPECT_EQ(two->ComponentIndex(), 0);
    auto* three = new TComponent(&owner);
    three->SetName("timerB");
    // The move is refused because other already holds a "timerB", and three keeps its first owner.
    EXPECT_THROW(other.InsertComponent(three), EComponentError);
    EXPECT_EQ(three->Owner(), &owner);
}

TEST(ComponentTest, ListenersHearOfTheirSiblingsLeaving)
{
    int destroyed = 0;
    TComponent owner(nullptr);
    auto* listener = new TProbe(&owner, &destroyed);
    // A plain TComponent still reaches the listener, since listening is set up on the listener's
    // side.
    auto* quiet = new TComponent(&owner);
    listener->Target = quiet;
    delete quiet;
    EXPECT_EQ(listener->Target, nullptr);
}

TEST(ComponentTest, DesigningReachesOwnedComponentsAndNewcomers)
{
    TComponent owner(nullptr);
    auto* early = new TComponent(&owner);
    // Turning designing on reaches components already owned and those created later.
    owner.SetDesigning(true);
    auto* late = new TComponent(&owner);
    EXPECT_TRUE(early->Designing());
    EXPECT_TRUE(late->Designing());
    owner.SetDesigning(false);
    EXPECT_FALSE(late->Designing());

    late->BeginLoading();
    EXPECT_TRUE(late->Loading());
    late->Loaded();
    EXPECT_FALSE(late->Loading());
}

TEST(ComponentTest, PublishesNameUnstoredAndTagWithDefaultZero)
{
    const TPropertyList& props = TComponent::PublishedList();
    // Only two properties are published at this level; lookup by "tag" in lower case still finds
    // Tag.
    ASSERT_EQ(props.Count(), 2);
    TComponent c(nullptr);
    c.SetTag(5);
    const TPropInfo* tag = props.Find("tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetOrdinal(c), 5);
    EXPECT_EQ(tag->DefaultValue, 0);
    EXPECT_FALSE(props.Find("Name")->Stored(c));
}
