/*
 * Tests the base instance through a minimal node with a settable box: handles, transforms, bounds,
 * hits, material flags, debug commands, draw order and copying. Make registers nodes with one test
 * host, and Adopt links them by storing the parent's handle in the child and a raw child pointer
 * in the parent's draw order. Several overrides merely record that they were called, so the tests
 * can check what the base class asked for. Run returns just the console lines that one command
 * added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Console.h"
#include "engine/render/BlendModes.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Base.h"

using namespace KavellEngine;

namespace {

// A node with a box of its own, optionally holding children like a movie does.
class TestInstance : public Instance_Base, public IInstanceContainer {
    KAVELL_DECLARE_INSTANCE_CLASS(TestInstance)

    void Init(const String& name) override
    {
        Instance_Base::Init(name);
        // Set after the base Init, which resets the kind to 0. The image kind lets the handle
        // resolve as an image and the setcolor command work.
        m_Kind = kKindImage;
    }
    void SetBox(float width, float height)
    {
        m_Width = width;
        m_Height = height;
        // Corners are cached, so a new size has to invalidate them before the next bounds query.
        InvalidateTransform(true);
    }
    void UpdateBounds() override
    {
        // The corners are in local space, in the order top left, bottom left, top right, bottom
        // right.
        m_Corners[0] = {0, 0};
        m_Corners[1] = {0, m_Height};
        m_Corners[2] = {m_Width, 0};
        m_Corners[3] = {m_Width, m_Height};
    }
    void SetColor(uint32_t color) override { lastColor = color; }

    IInstanceContainer* AsContainer() override { return this; }
    InstancePointerList& GetDrawOrder() override { return drawOrder; }
    // Records the request and leaves the draw order alone, so a child stays listed after it asks
    // to be removed.
    void RemoveChildByName(const String& name) override { removed.push_back(name); }
    void ClearEventHandlersRecursive() override { ++handlersCleared; }

    void Adopt(TestInstance& child)
    {
        // The parent must already be registered, or the child would get an invalid handle.
        child.SetParent(GetHandle());
        // The end of the list is the front, so a newly adopted child is drawn over its siblings.
        drawOrder.push_back(&child);
    }

    float m_Width = 0;
    float m_Height = 0;
    uint32_t lastColor = 0;
    InstancePointerList drawOrder;
    StringList removed;
    int handlersCleared = 0;
};

KAVELL_IMPLEMENT_INSTANCE_CLASS(TestInstance, Instance_Base, u"TestNode", nullptr)

class TestHost : public IInstanceTreeHost {
public:
    HandlePool& GetInstancePool() override { return pool; }
    void AdjustLiveInstanceCount(int32_t delta) override { live += delta; }
    Console& GetConsole() override { return console; }

    HandlePool pool;
    int live = 0;
    Console console{nullptr};
};

class Instance_BaseTest : public ::testing::Test {
protected:
    TestInstance& Make(const char16_t* name, TestInstance* parent = nullptr)
    {
        auto instance = std::make_unique<TestInstance>();
        instance->Init(String(name));
        instance->RegisterWith(host);
        if (parent) {
            parent->Adopt(*instance);
        }
        instances.push_back(std::move(instance));
        // The node is on the heap, so this reference survives later growth of the vector.
        return *instances.back();
    }

    // Runs a command line and gives the lines it printed.
    StringList Run(Instance_Base& instance, const StringList& words)
    {
        // The console is shared by the whole test, so output from earlier commands is skipped by
        // position.
        const size_t before = host.console.GetPrintBuffer().size();
        instance.ExecuteCommand(words);
        const auto& buffer = host.console.GetPrintBuffer();
        return StringList(buffer.begin() + static_cast<std::ptrdiff_t>(before), buffer.end());
    }

    // Declared before the instances so that the pool and the live count still exist when the node
    // destructors release their handles.
    TestHost host;
    std::vector<std::unique_ptr<TestInstance>> instances;
};

// Checks a point in both directions: local to global against the expected values, then the
// computed global point back to the start. The transform must be invertible. A failed assertion
// leaves just this helper, not the calling test.
void ExpectPoint(Instance_Base& instance, float x, float y, float globalX, float globalY)
{
    float gx = x;
    float gy = y;
    instance.LocalToGlobal(gx, gy);
    EXPECT_NEAR(gx, globalX, 1e-3f) << x << "," << y;
    EXPECT_NEAR(gy, globalY, 1e-3f) << x << "," << y;
    ASSERT_TRUE(instance.GlobalToLocal(gx, gy));
    EXPECT_NEAR(gx, x, 1e-3f);
    EXPECT_NEAR(gy, y, 1e-3f);
}

TEST_F(Instance_BaseTest, RecordIsAnAbstractInstanceClassNamedBase)
{
    RClass* record = RClass::FindByName("Instance_Base");
    ASSERT_EQ(record, Instance_Base::StaticClass());
    EXPECT_EQ(record->GetParent(), RObject::StaticClass());
    // The base class is abstract, so its record gives null instead of an object.
    EXPECT_EQ(record->CreateObject(), nullptr);
    const RInstanceClass* instanceRecord = CastToRInstanceClass(record);
    ASSERT_NE(instanceRecord, nullptr);
    EXPECT_EQ(instanceRecord->GetElementName(), u"Base");

    TestInstance& node = Make(u"node");
    EXPECT_TRUE(node.IsKindOf(Instance_Base::StaticClass()));
    EXPECT_TRUE(node.IsKindOf(RObject::StaticClass()));
    // A node is an instance and not a class record, although its record is an RInstanceClass.
    EXPECT_FALSE(node.IsKindOf(RInstanceClass::StaticClass()));
    EXPECT_EQ(ReflectedCast<Instance_Base>(static_cast<RObject*>(&node)), &node);
}

TEST_F(Instance_BaseTest, InitSetsTheDefaults)
{
    TestInstance node;
    // These fields are changed first, so the checks below prove that Init resets them and do not
    // merely see the values from construction. The source index is the exception: 7 survives.
    node.SetSourceIndex(7);
    node.SetPosition(3, 4);
    node.SetUseCustomBounds(true);
    node.SetTimelineLock(5);
    // The qualified call bypasses the override above, which would set the image kind; hence the
    // kind of 0 below.
    node.Instance_Base::Init(String(u"n"));
    EXPECT_EQ(node.GetName(), u"n");
    EXPECT_EQ(node.GetKind(), 0);
    EXPECT_FALSE(node.GetHandle().IsValid());
    EXPECT_FALSE(node.GetParentHandle().IsValid());
    EXPECT_FALSE(node.IsDeleted());
    EXPECT_EQ(node.GetSourceIndex(), 7);
    EXPECT_EQ(node.GetTimelineIndex(), -1);
    EXPECT_EQ(node.GetX(), 0.0f);
    EXPECT_EQ(node.GetY(), 0.0f);
    EXPECT_EQ(node.GetRotation(), 0.0f);
    EXPECT_EQ(node.GetScaleX(), 1.0f);
    EXPECT_EQ(node.GetScaleY(), 1.0f);
    EXPECT_FALSE(node.GetUseCustomBounds());
    EXPECT_EQ(node.GetMaterial(), Material::Alpha);
    EXPECT_EQ(node.GetOpacity(), 1.0f);
    EXPECT_EQ(node.GetShadowColor(), 0xff000000u);
    EXPECT_TRUE(node.GetAllowFiltering());
    EXPECT_TRUE(node.GetVisible());
    EXPECT_TRUE(node.GetInputEnabled());
    EXPECT_EQ(node.GetTimelineLock(), 0u);
}

TEST_F(Instance_BaseTest, HandleResolvesToTheInstanceAndItsKindUntilDestroyed)
{
    TestInstance& root = Make(u"root");
    TestInstance& leaf = Make(u"leaf", &root);
    EXPECT_EQ(host.live, 2);
    EXPECT_EQ(leaf.GetHandle().GetAs<Instance_Base>(), &leaf);
    EXPECT_EQ(leaf.GetHandle().AsImage(), leaf.GetHandle());
    EXPECT_FALSE(leaf.GetHandle().AsMovie().IsValid());
    EXPECT_EQ(leaf.GetParent(), &root);

    const WeakHandle handle = leaf.GetHandle();
    // Destroy gives up the handle and lowers the live count from 2 to 1, but the object's memory
    // still belongs to the fixture's vector. That is why the node can still be asked whether it is
    // deleted.
    leaf.Destroy();
    EXPECT_TRUE(leaf.IsDeleted());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(host.live, 1);
    instances.pop_back(); // the destructor does not release it twice
    EXPECT_EQ(host.live, 1);
    // The root was never destroyed explicitly, so its destructor releases it and the count falls
    // to 0.
    instances.clear();
    EXPECT_EQ(host.live, 0);
}

TEST_F(Instance_BaseTest, LocalMatrixScalesAboutTheRegistrationPointThenRotatesAndMoves)
{
    TestInstance& node = Make(u"node");
    node.SetScale(2, 2);
    node.SetRegistrationPoint(10, 10);
    node.SetPosition(100, 50);
    // The registration point lands exactly on the position. For (20, 10) the offset from it is
    // (10, 0), doubled to (20, 0), giving (120, 50).
    ExpectPoint(node, 10, 10, 100, 50);
    ExpectPoint(node, 20, 10, 120, 50);

    // A quarter turn clockwise on screen takes the x axis down the screen.
    node.SetRotation(std::numbers::pi_v<float> / 2);
    // The scaled offset (20, 0) turns into (0, 20), giving (100, 70). For (10, 15) the offset (0,
    // 10) turns into (-10, 0), giving (90, 50).
    ExpectPoint(node, 20, 10, 100, 70);
    ExpectPoint(node, 10, 15, 90, 50);
}

TEST_F(Instance_BaseTest, NestedParentsComposeFromTheLeafUp)
{
    TestInstance& root = Make(u"root");
    TestInstance& middle = Make(u"middle", &root);
    TestInstance& leaf = Make(u"leaf", &middle);
    root.SetPosition(100, 0);
    middle.SetScale(2, 3);
    middle.SetRotation(std::numbers::pi_v<float> / 2);
    leaf.SetPosition(5, 1);
    leaf.SetRegistrationPoint(1, 1);
    // leaf (2, 2) -> middle (6, 2) -> scaled (12, 6) -> turned (-6, 12) -> root (94, 12).
    ExpectPoint(leaf, 2, 2, 94, 12);
    // The single-axis calls take the other coordinate as 0. Point (1, 0) goes to (5, 0) in the
    // middle node, (10, 0) scaled, (0, 10) turned and (100, 10) globally.
    EXPECT_NEAR(leaf.LocalToGlobalX(1), 100, 1e-3f);
    // Backwards, (94, 0) is (-6, 0) in the root, (0, 6) unturned and (0, 2) unscaled. Taking off
    // the position (5, 1) and adding the registration point (1, 1) gives (-4, 2).
    EXPECT_NEAR(leaf.GlobalToLocalX(94), -4, 1e-3f);

    // A parent's change reaches a child's global transform without touching the child.
    root.SetPosition(0, 0);
    ExpectPoint(leaf, 2, 2, -6, 12);
}

TEST_F(Instance_BaseTest, BoundsOfARotatedBoxAreItsAxisAlignedGlobalBox)
{
    TestInstance& root = Make(u"root");
    TestInstance& node = Make(u"node", &root);
    root.SetPosition(10, 20);
    node.SetBox(100, 50);
    node.SetRegistrationPoint(50, 25);
    node.SetPosition(200, 100);
    node.SetRotation(std::numbers::pi_v<float> / 4);

    float left, top, right, bottom;
    node.GetBounds(left, top, right, bottom);
    // The box turns about its own centre, which is at (210, 120) globally. At 45 degrees its half
    // sizes 50 and 25 both project onto each axis, so the half extent is about 53.03.
    const float half = 75.0f / std::numbers::sqrt2_v<float>; // (50 + 25) / sqrt 2
    EXPECT_NEAR(left, 210 - half, 1e-3f);
    EXPECT_NEAR(right, 210 + half, 1e-3f);
    EXPECT_NEAR(top, 120 - half, 1e-3f);
    EXPECT_NEAR(bottom, 120 + half, 1e-3f);
    EXPECT_NEAR(node.GetWidth(), 2 * half, 1e-3f);
    EXPECT_NEAR(node.GetHeight(), 2 * half, 1e-3f);

    // Cached corners follow a transform change; custom bounds replace the class's box.
    node.SetRotation(0);
    // The custom box still goes through the node's transform: left is 10 + 200 - 50 = 160 and top
    // is 20 + 100 - 25 = 95.
    node.SetCustomBounds({0, 0, 10, 20});
    node.SetUseCustomBounds(true);
    // Drops any corners cached from the class's own box before the bounds are read again.
    node.InvalidateTransform(false);
    node.GetBounds(left, top, right, bottom);
    EXPECT_NEAR(left, 160, 1e-3f);
    EXPECT_NEAR(top, 95, 1e-3f);
    EXPECT_NEAR(right, 170, 1e-3f);
    EXPECT_NEAR(bottom, 115, 1e-3f);
}

TEST_F(Instance_BaseTest, HitOnALeafReportsItsParentOnceAndTheBoxExcludesTheFarEdges)
{
    TestInstance& root = Make(u"root");
    TestInstance& leaf = Make(u"leaf", &root);
    root.SetPosition(100, 100);
    leaf.SetBox(10, 10);
    leaf.SetPosition(5, 5);

    struct Case {
        float x, y;
        bool hit;
    };
    // The leaf covers 105 to 115 on both axes. The near edge 105 counts as inside and the far edge
    // 115 does not, so boxes that touch do not both claim the shared edge.
    for (const Case& c : {Case{105, 105, true}, Case{114.9f, 114.9f, true}, Case{115, 110, false},
                          Case{110, 115, false}, Case{104.9f, 110, false}}) {
        HitList hits;
        const WeakHandle result = leaf.HitTestPoint(c.x, c.y, &hits);
        EXPECT_EQ(result.IsValid(), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(result, root.GetHandle());
            EXPECT_EQ(hits[0], root.GetHandle());
        }
    }

    // The second hit in the same search does not list the parent again.
    HitList hits;
    leaf.CollectHits(6, 6, false, false, &hits);
    EXPECT_EQ(leaf.CollectHits(7, 7, false, false, &hits), root.GetHandle());
    EXPECT_EQ(hits.size(), 1u);

    // The last flag decides whether disabled input matters: with true the leaf is skipped, with
    // false it is still hit.
    leaf.SetInputEnabled(false);
    EXPECT_FALSE(leaf.CollectHits(6, 6, false, true, nullptr).IsValid());
    EXPECT_TRUE(leaf.CollectHits(6, 6, false, false, nullptr).IsValid());
}

TEST_F(Instance_BaseTest, AZeroScaleGivesNoHitAndNoNaN)
{
    TestInstance& root = Make(u"root");
    TestInstance& leaf = Make(u"leaf", &root);
    leaf.SetBox(10, 10);
    // A zero on either axis is enough to make the matrix impossible to invert, so each axis is
    // tried alone and then both together.
    for (const auto& [sx, sy] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{0.0f, 0.0f}}) {
        root.SetScale(sx, sy);
        float x = 3;
        float y = 4;
        // A failed conversion returns false and leaves the coordinates as they were, which the
        // next two checks confirm.
        EXPECT_FALSE(leaf.GlobalToLocal(x, y));
        EXPECT_EQ(x, 3.0f);
        EXPECT_EQ(y, 4.0f);
        EXPECT_FALSE(std::isnan(leaf.GlobalToLocalX(3)));
        EXPECT_FALSE(leaf.HitTestPoint(0, 0, nullptr).IsValid());

        // The leaf's own zero scale: its box is empty, and no point inverts through it.
        root.SetScale(1, 1);
        leaf.SetScale(sx, sy);
        EXPECT_FALSE(leaf.HitTestPoint(0, 0, nullptr).IsValid());
        EXPECT_FALSE(leaf.CollectHits(0, 0, true, false, nullptr).IsValid());
        // Restored so that the next round tests the root's scale with an invertible leaf.
        leaf.SetScale(1, 1);
    }
    root.SetScale(0, 0);
    // The command prints the input unchanged, because the failed conversion did not touch it.
    const StringList lines = Run(leaf, {u"gtol", u"-", u"3", u"4"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], u"Local: 3.000000 4.000000");
}

TEST_F(Instance_BaseTest, MaskTogglesChangeOnlyTheirBit)
{
    TestInstance& node = Make(u"node");
    // The flags are in the upper half of the material word: in is 0x10000, clear is 0x20000 and
    // out is 0x40000. The base material, here 1, is in the lower half and must survive each
    // toggle.
    node.ToggleMaskIn(true);
    EXPECT_EQ(node.GetMaterial(), 0x10001u);
    node.ToggleMaskOut(true);
    node.ToggleMaskClear(true);
    EXPECT_EQ(node.GetMaterial(), 0x70001u);
    node.ToggleMaskIn(false);
    node.ToggleMaskClear(false);
    EXPECT_EQ(node.GetMaterial(), 0x40001u);
    node.ToggleMaskOut(false);
    EXPECT_EQ(node.GetMaterial(), 1u);

    // Turning the base off does nothing to a material that is not a mask; turning it on replaces 1
    // with the mask layer's 4.
    node.ToggleMaskBase(false);
    EXPECT_EQ(node.GetMaterial(), 1u);
    node.ToggleMaskBase(true);
    EXPECT_EQ(node.GetMaterial(), Material::MaskLayer);
    // Debug (5) has the mask bit too: base on changes nothing, base off drops every flag.
    node.SetMaterial(Material::Debug | Material::MaskedIn);
    node.ToggleMaskBase(true);
    EXPECT_EQ(node.GetMaterial(), 0x10005u);
    node.ToggleMaskBase(false);
    EXPECT_EQ(node.GetMaterial(), Material::Alpha);
}

TEST_F(Instance_BaseTest, DebugCommandsAndTheirTexts)
{
    TestInstance& root = Make(u"root");
    TestInstance& node = Make(u"node", &root);
    node.SetBox(10, 20);

    EXPECT_TRUE(Run(node, {u"setp", u"1.5", u"2"}).empty());
    EXPECT_TRUE(Run(node, {u"sets", u"2", u"3"}).empty());
    EXPECT_TRUE(Run(node, {u"setreg", u"1", u"1"}).empty());
    EXPECT_TRUE(Run(node, {u"seta", u"0.5"}).empty());
    EXPECT_EQ(node.GetX(), 1.5f);
    EXPECT_EQ(node.GetScaleY(), 3.0f);
    EXPECT_EQ(node.GetRegX(), 1.0f);
    EXPECT_EQ(node.GetOpacity(), 0.5f);

    // With position (1.5, 2), scale (2, 3) and registration point (1, 1), left is 1.5 - 2 = -0.5
    // and right is 1.5 + 9 * 2 = 19.5. Vertically, 2 - 3 = -1 and 2 + 19 * 3 = 59.
    EXPECT_EQ(Run(node, {u"getbounds"}), StringList{u"Bounds: -0.500000  -1.000000  19.500000  59.000000"});
    // The word after the command is ignored and the coordinates start at the third word. The
    // registration point (1, 1) maps to the position, and gtol takes it back.
    EXPECT_EQ(Run(node, {u"ltog", u"x", u"1", u"1"}), StringList{u"Global: 1.500000 2.000000"});
    EXPECT_EQ(Run(node, {u"gtol", u"x", u"1.5", u"2"}), StringList{u"Local: 1.000000 1.000000"});
    EXPECT_EQ(Run(node, {u"inspect"}),
              (StringList{u"-={root.node}=- (TestNode)",
                          u"A: 0.50 P: 1.5 2.0 S: 2.00 3.00 R: 0.000 @ -0.5,-1.0 x 19.5,59.0"}));

    EXPECT_TRUE(Run(node, {u"setcolor", u"0x00ff00"}).empty());
    EXPECT_EQ(node.lastColor, 0x00ff00u);
    // The number's prefix sets its base: a leading 0 means octal, so 010 is 8, while 0x above
    // means hexadecimal.
    EXPECT_TRUE(Run(node, {u"setcolor", u"010"}).empty());
    EXPECT_EQ(node.lastColor, 8u);
    root.Instance_Base::Init(String(u"root")); // kind 0: not an image
    EXPECT_EQ(Run(root, {u"setcolor", u"5"}), StringList{u"Only works on images."});

    // Sets alpha together with the masked-in flag, 1 + 0x10000.
    EXPECT_TRUE(Run(node, {u"setmaterial", u"maskedalpha"}).empty());
    EXPECT_EQ(node.GetMaterial(), 0x10001u);
    Run(node, {u"setmaterial", u"mask"});
    EXPECT_EQ(node.GetMaterial(), 4u);
    // An unknown material name leaves the current one in place.
    Run(node, {u"setmaterial", u"other"});
    EXPECT_EQ(node.GetMaterial(), 4u);

    Run(node, {u"setr", u"0.25"});
    EXPECT_EQ(node.GetRotation(), 0.25f);

    // The node does not remove itself; it asks its parent to remove it by name.
    Run(node, {u"delete"});
    EXPECT_EQ(root.removed, StringList{u"node"});
    EXPECT_EQ(root.handlersCleared, 0);
}

TEST_F(Instance_BaseTest, DebugCommandsWithTooFewWordsDoNothing)
{
    TestInstance& root = Make(u"root");
    TestInstance& node = Make(u"node", &root);
    // Each value differs from its default, so a command that reset or half applied a setting would
    // show up below.
    node.SetPosition(1, 2);
    node.SetScale(3, 4);
    node.SetRegistrationPoint(5, 6);
    // The cases are an empty line, known commands that each lack at least their last word, and an
    // unknown command. With one coordinate missing, the other must not be applied either.
    for (const StringList& words : {StringList{}, StringList{u"setp", u"9"}, StringList{u"sets", u"9"},
                                    StringList{u"setreg", u"9"}, StringList{u"seta"}, StringList{u"setr"},
                                    StringList{u"ltog", u"x", u"1"}, StringList{u"gtol", u"x", u"1"},
                                    StringList{u"setcolor"}, StringList{u"setmaterial"}, StringList{u"unknown"}}) {
        EXPECT_TRUE(Run(node, words).empty());
    }
    EXPECT_EQ(node.GetX(), 1.0f);
    EXPECT_EQ(node.GetY(), 2.0f);
    EXPECT_EQ(node.GetScaleX(), 3.0f);
    EXPECT_EQ(node.GetRegX(), 5.0f);
    EXPECT_EQ(node.GetOpacity(), 1.0f);
    EXPECT_EQ(node.GetRotation(), 0.0f);
    EXPECT_EQ(node.GetMaterial(), 1u);
    EXPECT_EQ(node.lastColor, 0u);
}

TEST_F(Instance_BaseTest, FullNameJoinsTheAncestors)
{
    TestInstance& root = Make(u"root");
    TestInstance& menu = Make(u"menu", &root);
    TestInstance& button = Make(u"button", &menu);
    // A node without a parent is just its own name; below it, names are joined by dots from the
    // root down.
    EXPECT_EQ(root.GetFullName(), u"root");
    EXPECT_EQ(button.GetFullName(), u"root.menu.button");
}

TEST_F(Instance_BaseTest, DrawOrderMoves)
{
    TestInstance& root = Make(u"root");
    TestInstance& a = Make(u"a", &root);
    TestInstance& b = Make(u"b", &root);
    TestInstance& c = Make(u"c", &root);
    TestInstance& stranger = Make(u"stranger");
    // Joins the child names from back to front, so the last letter is the child drawn on top.
    auto order = [&root] {
        String names;
        for (Instance_Base* child : root.drawOrder) names = names + child->GetName();
        return names;
    };

    a.MoveToFront();
    EXPECT_EQ(order(), u"bca");
    a.MoveToBack();
    EXPECT_EQ(order(), u"abc");
    // Moving below puts c directly before b in the list, and moving above puts a directly after
    // it.
    c.MoveBelow(b.GetHandle());
    EXPECT_EQ(order(), u"acb");
    a.MoveAbove(b.GetHandle());
    EXPECT_EQ(order(), u"cba");
    // The conditional move acts only when the node is currently under its target, so this call
    // keeps the order and the next one changes it.
    a.MoveAboveIfBelow(c.GetHandle()); // c is already under a
    EXPECT_EQ(order(), u"cba");
    c.MoveAboveIfBelow(a.GetHandle());
    EXPECT_EQ(order(), u"bac");

    // None of these may change anything: the target is not a sibling, the handle is invalid, or
    // the node has no parent to be moved in or removed from.
    a.MoveBelow(stranger.GetHandle());
    a.MoveAbove(WeakHandle());
    stranger.MoveToFront();
    stranger.RemoveFromParent(true);
    EXPECT_EQ(order(), u"bac");
    EXPECT_EQ(stranger.handlersCleared, 0);

    // Now that there is a parent, the same call clears the stranger's handlers once and passes its
    // name to the root.
    root.Adopt(stranger);
    stranger.RemoveFromParent(true);
    EXPECT_EQ(stranger.handlersCleared, 1);
    EXPECT_EQ(root.removed, StringList{u"stranger"});
}

TEST_F(Instance_BaseTest, CopyFromTakesTheDisplayStateButNotTheIdentity)
{
    TestInstance& source = Make(u"source");
    source.SetPosition(1, 2);
    source.SetRotation(0.5f);
    source.SetScale(2, 3);
    source.SetRegistrationPoint(4, 5);
    source.SetOpacity(0.25f);
    source.SetVisible(false);
    source.SetMaterial(0x10002);
    source.SetDropShadow(1, 2, 0x80112233);
    source.SetTimelineLock(3);
    source.SetSourceName(String(u"def"));

    TestInstance& copy = Make(u"copy");
    // Name, handle, timeline lock and source name stay the copy's own; the transform, opacity,
    // visibility, material and shadow colour come from the source.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), u"copy");
    EXPECT_NE(copy.GetHandle(), source.GetHandle());
    EXPECT_EQ(copy.GetTimelineLock(), 0u);
    EXPECT_TRUE(copy.GetSourceName().IsEmpty());
    EXPECT_EQ(copy.GetOpacity(), 0.25f);
    EXPECT_FALSE(copy.GetVisible());
    EXPECT_EQ(copy.GetMaterial(), 0x10002u);
    EXPECT_EQ(copy.GetShadowColor(), 0x80112233u);
    float x = 7;
    float y = 9;
    // The source's own result is the expected value, so one point checks that position, rotation,
    // scale and registration point were copied together.
    source.LocalToGlobal(x, y);
    ExpectPoint(copy, 7, 9, x, y);
}

} // namespace
