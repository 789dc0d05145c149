/*
 * Checks the class registry through a small probe tree whose records are registered by static
 * initialisers before main. Each class has one record that gives its name, parent and factory, and
 * lookups, kind checks, casts and script binding all work from these records. The registry, the
 * binding flags and the binding log last for the whole process, so the tests either reset what
 * they depend on or allow for what other tests leave behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/Reflection.h"
#include "tests/engine/core/ReflectionTestClasses.h"

using namespace KavellEngine;
using namespace ReflectionProbe;

namespace {

// Gives a record's place in registration order, or -1 when it is not in the list. A comparison of
// two places alone does not prove the first record is present, so the duplicate-name test also
// checks for 0 or more.
ptrdiff_t ListIndex(const RClass* record)
{
    const std::vector<RClass*>& list = RClass::GetClassList();
    const auto found = std::find(list.begin(), list.end(), record);
    return found == list.end() ? -1 : found - list.begin();
}

// The classes the engine registers; each new reflected engine class joins this list.
const char* const kEngineClasses[] = {
    "RObject", "RClass", "RInstanceClass", "RNuggetBase", "RMaterialNugget", "RMovieClassNugget",
    "RHitTestTypeNugget", "RVideoNugget", "RImageCachingNugget", "REffectNugget", "RSoundEffectNugget",
};

} // namespace

TEST(ReflectionTest, EveryRegisteredClassResolvesByName)
{
    for (const char* name : kEngineClasses) {
        const RClass* record = RClass::FindByName(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_STREQ(record->GetName(), name);
    }
    // A name registered twice resolves to its last record.
    const std::vector<RClass*>& list = RClass::GetClassList();
    for (size_t i = 0; i < list.size(); ++i) {
        // Looks only at records after i. For a list A, B, A the first A is skipped, while B and
        // the last A must resolve to themselves. The duplicate-name test leaves such a pair
        // behind, so this check must hold whichever test runs first.
        const bool replacedLater = std::any_of(list.begin() + static_cast<ptrdiff_t>(i) + 1, list.end(),
            [&](const RClass* later) { return std::strcmp(later->GetName(), list[i]->GetName()) == 0; });
        if (!replacedLater) {
            EXPECT_EQ(RClass::FindByName(list[i]->GetName()), list[i]) << list[i]->GetName();
        }
    }
    // Registered from a separately compiled file before the entry point.
    EXPECT_EQ(RClass::FindByName("ProbeCheckBox"), ProbeCheckBox::StaticClass());
    EXPECT_EQ(RClass::FindByName("ProbeNugget"), ProbeNugget::StaticClass());
}

TEST(ReflectionTest, ParentsAreRegisteredBeforeTheirChildren)
{
    for (const RClass* record : RClass::GetClassList()) {
        // Root records have a null parent and nothing to be ordered against.
        if (record->GetParent()) {
            EXPECT_LT(ListIndex(record->GetParent()), ListIndex(record)) << record->GetName();
        }
    }
    // The check box's registration ran first in its file and brought its parents in ahead of it.
    EXPECT_LT(ListIndex(ProbeNode::StaticClass()), ListIndex(ProbeMovie::StaticClass()));
    EXPECT_LT(ListIndex(ProbeMovie::StaticClass()), ListIndex(ProbeComponent::StaticClass()));
    EXPECT_LT(ListIndex(ProbeComponent::StaticClass()), ListIndex(ProbeCheckBox::StaticClass()));
    EXPECT_LT(ListIndex(ProbeCheckBox::StaticClass()), ListIndex(ProbeContainer::StaticClass()));
}

TEST(ReflectionTest, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(RClass::FindByName("probecheckbox"), nullptr);
    EXPECT_EQ(RClass::FindByName("ProbeCheckBox "), nullptr);
    EXPECT_EQ(RClass::FindByName(""), nullptr);
    EXPECT_EQ(RClass::FindByName("NoSuchClass"), nullptr);
    // Shows that the name itself is registered, so the misses above come from the case and the
    // trailing space.
    EXPECT_NE(RClass::FindByName("ProbeCheckBox"), nullptr);
}

TEST(ReflectionTest, IsKindOfFollowsTheParentChain)
{
    const ProbeCheckBox checkBox;
    const struct {
        const RClass* record;
        bool kindOf;
    } cases[] = {
        {ProbeCheckBox::StaticClass(), true},
        {ProbeComponent::StaticClass(), true},
        {ProbeMovie::StaticClass(), true},
        {ProbeNode::StaticClass(), true},
        {RObject::StaticClass(), true},
        {ProbeContainer::StaticClass(), false},
        {ProbeNugget::StaticClass(), false},
        {RClass::StaticClass(), false},
        {nullptr, false},
    };
    // The container shares the ProbeComponent parent with the check box but is not on its chain,
    // so it must answer false. A null record also answers false, and the message below must not
    // dereference it.
    for (const auto& c : cases) {
        EXPECT_EQ(checkBox.IsKindOf(c.record), c.kindOf) << (c.record ? c.record->GetName() : "null");
    }
    EXPECT_EQ(checkBox.GetClass(), ProbeCheckBox::StaticClass());
}

TEST(ReflectionTest, RootRecordsAndRecordKinds)
{
    const RClass* object = RObject::StaticClass();
    EXPECT_STREQ(object->GetName(), "RObject");
    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_TRUE(object->IsAbstract());
    // An abstract class has no object to make, so its record returns null instead of failing.
    EXPECT_EQ(object->CreateObject(), nullptr);
    EXPECT_EQ(RClass::StaticClass()->GetParent(), object);
    EXPECT_EQ(RInstanceClass::StaticClass()->GetParent(), RClass::StaticClass());
    EXPECT_FALSE(RInstanceClass::StaticClass()->IsAbstract());

    // Instance classes have instance records; other classes plain ones.
    EXPECT_EQ(ProbeMovie::StaticClass()->GetClass(), RInstanceClass::StaticClass());
    EXPECT_EQ(ProbeNugget::StaticClass()->GetClass(), RClass::StaticClass());
    EXPECT_EQ(RObject::StaticClass()->GetClass(), RClass::StaticClass());

    const RInstanceClass* movie = ProbeMovie::StaticClass();
    EXPECT_EQ(movie->GetElementName(), u"Movie");
    // Stops the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(movie->GetTypeInfo(), nullptr);
    EXPECT_EQ(*movie->GetTypeInfo(), typeid(ProbeMovie));
}

TEST(ReflectionTest, CastToRInstanceClassAcceptsOnlyInstanceRecords)
{
    ProbeCheckBox checkBox;
    EXPECT_EQ(CastToRInstanceClass(static_cast<RObject*>(nullptr)), nullptr);
    EXPECT_EQ(CastToRInstanceClass(ProbeMovie::StaticClass()), ProbeMovie::StaticClass());
    EXPECT_EQ(CastToRInstanceClass(ProbeNugget::StaticClass()), nullptr);
    EXPECT_EQ(CastToRInstanceClass(RClass::FindByName("RInstanceClass")), nullptr); // a plain record
    EXPECT_EQ(CastToRInstanceClass(&checkBox), nullptr);
    // The static_cast to RObject hides the static type, so the result rests on the object's
    // record: ProbeMovie is an ancestor of the check box, ProbeContainer is not.
    EXPECT_EQ(ReflectedCast<ProbeMovie>(static_cast<RObject*>(&checkBox)), &checkBox);
    EXPECT_EQ(ReflectedCast<ProbeContainer>(static_cast<RObject*>(&checkBox)), nullptr);
}

TEST(ReflectionTest, FactoriesMakeObjectsOfTheirClass)
{
    // The caller owns what CreateObject returns, hence the unique_ptr.
    std::unique_ptr<RObject> checkBox(RClass::FindByName("ProbeCheckBox")->CreateObject());
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(checkBox->GetClass(), ProbeCheckBox::StaticClass());
    // ProbeNode is registered with the base-class macro, so it has a record and a place in the
    // tree but makes no objects.
    EXPECT_EQ(ProbeNode::StaticClass()->CreateObject(), nullptr);

    // The record classes' own factories make new, unregistered records.
    const size_t registered = RClass::GetClassList().size();
    RObject* record = RClass::FindByName("RInstanceClass")->CreateObject();
    ASSERT_NE(CastToRInstanceClass(record), nullptr);
    // The element name is empty because a fresh record has not been through registration.
    EXPECT_TRUE(CastToRInstanceClass(record)->GetElementName().IsEmpty());
    EXPECT_EQ(RClass::GetClassList().size(), registered);
    // The registry does not hold this record, so the test must delete it. Delete also accepts
    // null.
    RObject::Delete(record);
    RObject::Delete(nullptr);
}

TEST(ReflectionTest, ASecondClassOfTheSameNameTakesTheNameOver)
{
    // Registering a taken name does not remove the older record: both stay in the list and only
    // the lookup changes. Repeating this test in one process adds two more records, and the newest
    // still wins.
    RClass* first = RClass::Create();
    RClass* second = RClass::Create();
    first->Register("ProbeDuplicate", RObject::StaticClass(), nullptr, false);
    second->Register("ProbeDuplicate", RObject::StaticClass(), nullptr, false);
    EXPECT_EQ(RClass::FindByName("ProbeDuplicate"), second);
    EXPECT_GE(ListIndex(first), 0);
    EXPECT_GT(ListIndex(second), ListIndex(first));
    // Registered records belong to the registry for the rest of the process.
}

TEST(ReflectionTest, LuaRegistrationRunsOnceParentFirst)
{
    // Both resets are needed, since the binding flags and the log are separate process-wide state.
    // With a flag left set, a class would be skipped and its name would be absent from the log.
    RInstanceClass::ClearLuaRegistrations();
    LuaRegistrationLog().clear();
    ProbeCheckBox::StaticClass()->RegisterWithLua(nullptr);
    EXPECT_THAT(LuaRegistrationLog(), ::testing::ElementsAre("ProbeNode", "ProbeMovie", "ProbeCheckBox"));
    // ProbeComponent has a null binding function, so it logs nothing, yet it is still marked as
    // registered.
    EXPECT_TRUE(ProbeComponent::StaticClass()->IsRegisteredWithLua());

    // The repeated check box call adds nothing. The container call finds its parents already bound
    // and adds only its own name.
    ProbeCheckBox::StaticClass()->RegisterWithLua(nullptr);
    ProbeContainer::StaticClass()->RegisterWithLua(nullptr);
    EXPECT_THAT(LuaRegistrationLog(),
        ::testing::ElementsAre("ProbeNode", "ProbeMovie", "ProbeCheckBox", "ProbeContainer"));

    // A new script state binds every class again.
    RInstanceClass::ClearLuaRegistrations();
    EXPECT_FALSE(ProbeMovie::StaticClass()->IsRegisteredWithLua());
    LuaRegistrationLog().clear();
    // Binding goes up the parent chain and never down, so the check box and the container stay out
    // of the log.
    ProbeMovie::StaticClass()->RegisterWithLua(nullptr);
    EXPECT_THAT(LuaRegistrationLog(), ::testing::ElementsAre("ProbeNode", "ProbeMovie"));
}
