/*
 * Feeds small pieces of markup to LoadNuggetList and checks the nuggets that come back, their key
 * values and the movie class override that the load works out. LoadedList keeps the nugget vector
 * and the override together, so repeated loads into one instance add up. Single narrows a list of
 * exactly one nugget to the wanted type, and its one-argument form keeps the list in a static, so
 * a returned pointer is to be used before the next such call for the same type. The effect test
 * also depends on the thread's random generator, which it seeds just before loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Nuggets.h"
#include "tests/engine/core/ReflectionTestClasses.h"

using namespace KavellEngine;

namespace {

// A reflected class that is no nugget, counting how often it is made.
class RProbeNotANugget : public RObject {
    KAVELL_DECLARE_CLASS(RProbeNotANugget)
    RProbeNotANugget() { ++s_Made; }
    // Counts over the whole run, so a test sets it to zero before the load it wants to observe.
    static inline int s_Made = 0;
};

KAVELL_IMPLEMENT_CLASS(RProbeNotANugget, RObject)

struct LoadedList {
    NuggetList nuggets;
    // A load that finds no movie class leaves this as it was, so a value put here beforehand shows
    // whether the load changed it.
    RInstanceClass* classOverride = nullptr;

    // The wrapper gives the markup the single root that a document needs. A parse failure is
    // reported with its text but does not stop the load, so the returned flag is LoadNuggetList's
    // own answer. The parsed tree ends with this call, so whatever a test reads later has to be
    // held by the nuggets.
    bool Load(const std::string& xml)
    {
        XmlNode element;
        EXPECT_TRUE(element.Parse("<Nuggets>" + xml + "</Nuggets>", true)) << xml;
        return LoadNuggetList(nuggets, classOverride, &element);
    }
};

// Gives null both for an empty list and for a nugget of another class, so one null check covers
// both. The size is that of the whole list, not of this load, so the list has to come in empty.
template <typename T>
T* Single(const std::string& xml, LoadedList& list)
{
    list.Load(xml);
    EXPECT_EQ(list.nuggets.size(), 1u) << xml;
    return list.nuggets.empty() ? nullptr : dynamic_cast<T*>(list.nuggets[0].get());
}

template <typename T>
T* Single(const std::string& xml)
{
    // A static in a template exists once per T, so loading a video nugget does not disturb the
    // last material nugget. It outlives the call because the caller gets a raw pointer into it.
    static LoadedList list;
    list.nuggets.clear();
    return Single<T>(xml, list);
}

} // namespace

TEST(NuggetsTest, NuggetsAreMadeByTheirClassNameWithoutTheR)
{
    LoadedList list;
    // Eleven elements go in and seven nuggets come out. The last four name an already prefixed
    // class, the base class, a name in the wrong case and an unknown name; they are passed over
    // without failing the load or disturbing the order of the rest.
    ASSERT_TRUE(list.Load("<MaterialNugget/><MovieClassNugget/><HitTestTypeNugget/><VideoNugget/>"
                          "<ImageCachingNugget/><EffectNugget/><SoundEffectNugget/>"
                          "<RMaterialNugget/><NuggetBase/><materialnugget/><Nothing/>"));
    const char* const expected[] = {"RMaterialNugget", "RMovieClassNugget", "RHitTestTypeNugget", "RVideoNugget",
                                    "RImageCachingNugget", "REffectNugget", "RSoundEffectNugget"};
    // Has to stop the test on a mismatch, since the loop uses the nugget index to read the
    // expected names.
    ASSERT_EQ(list.nuggets.size(), std::size(expected));
    for (size_t i = 0; i < list.nuggets.size(); ++i) {
        EXPECT_STREQ(list.nuggets[i]->GetClass()->GetName(), expected[i]);
        // Compared by pointer with the immediate parent, so a class placed between a nugget and
        // RNuggetBase would fail here.
        EXPECT_EQ(list.nuggets[i]->GetClass()->GetParent(), RNuggetBase::StaticClass());
    }
    EXPECT_EQ(RNuggetBase::StaticClass()->CreateObject(), nullptr);
    // A missing element is answered with false, whereas unknown children in a present element
    // still gave true above.
    EXPECT_FALSE(LoadNuggetList(list.nuggets, list.classOverride, nullptr));

    ClearNuggetList(list.nuggets);
    EXPECT_TRUE(list.nuggets.empty());
}

TEST(NuggetsTest, AClassThatIsNoNuggetIsNeverMade)
{
    LoadedList list;
    RProbeNotANugget::s_Made = 0;
    // The probe has to be turned down from its class alone. Making it first and dropping it after
    // a failed cast would leave the same single nugget in the list, but the count would no longer
    // be 0.
    ASSERT_TRUE(list.Load("<ProbeNotANugget/><Class/><InstanceClass/><SoundEffectNugget/>"));
    EXPECT_EQ(RProbeNotANugget::s_Made, 0);
    ASSERT_EQ(list.nuggets.size(), 1u);
    EXPECT_NE(dynamic_cast<RSoundEffectNugget*>(list.nuggets[0].get()), nullptr);
}

TEST(NuggetsTest, MaterialWords)
{
    // Material picks the low digit, from 0 for NoBlend to 5 for Debug, on top of 0x80000. MaskedIn
    // adds 0x10000, so NOTEXTURE gives 0x80003 + 0x10000 = 0x90003, and MaskedOut with MaskClear
    // adds 0x60000, so MaskLayer gives 0xE0004. Words match in any case. Unknown ones fall back:
    // Glow gives 1 like a missing key, and Both and yes add nothing.
    const struct {
        const char* keys;
        uint32_t material;
    } cases[] = {
        {"", 0x80001},
        {"<Material>NoBlend</Material>", 0x80000},
        {"<Material>additive</Material>", 0x80002},
        {"<Material>NOTEXTURE</Material><Masking>maskedin</Masking>", 0x90003},
        {"<Material>MaskLayer</Material><Masking>MaskedOut</Masking><MaskClear>True</MaskClear>", 0xE0004},
        {"<Material>Debug</Material><MaskClear>yes</MaskClear>", 0x80005},
        {"<Material>Glow</Material><Masking>Both</Masking>", 0x80001},
        {"<material>Additive</material>", 0x80001}, // key names are exact
    };
    for (const auto& c : cases) {
        const auto* nugget = Single<RMaterialNugget>(std::string("<MaterialNugget>") + c.keys + "</MaterialNugget>");
        ASSERT_NE(nugget, nullptr) << c.keys;
        EXPECT_EQ(nugget->GetMaterial(), c.material) << c.keys;
    }
}

TEST(NuggetsTest, TheClassOverrideIsTheFirstMovieClassOfTheWholeList)
{
    LoadedList list;
    ASSERT_TRUE(list.Load("<SoundEffectNugget/><MovieClassNugget><MovieClassName>NoSuchMovie</MovieClassName></MovieClassNugget>"
                          "<MovieClassNugget><MovieClassName>ProbeMovie</MovieClassName></MovieClassNugget>"
                          "<MovieClassNugget><MovieClassName>ProbeCheckBox</MovieClassName></MovieClassNugget>"));
    // The first movie nugget names no known class. It stays in the list with a null class and the
    // search passes over it to ProbeMovie; ProbeCheckBox comes too late to replace that.
    EXPECT_EQ(list.classOverride, ReflectionProbe::ProbeMovie::StaticClass());
    EXPECT_EQ(list.nuggets[1]->GetMovieClass(), nullptr);

    // A second Nuggets element appends, and the walk starts again from the first nugget.
    ASSERT_TRUE(list.Load("<MovieClassNugget><MovieClassName>ProbeContainer</MovieClassName></MovieClassNugget>"));
    EXPECT_EQ(list.nuggets.size(), 5u);
    EXPECT_EQ(list.classOverride, ReflectionProbe::ProbeMovie::StaticClass());

    // Without any movie class the override keeps its value.
    LoadedList other;
    other.classOverride = ReflectionProbe::ProbeContainer::StaticClass();
    // None of the three yields a movie class: the first names a nugget class, the second differs
    // from ProbeMovie in case and the third has no name.
    ASSERT_TRUE(other.Load("<MovieClassNugget><MovieClassName>RMaterialNugget</MovieClassName></MovieClassNugget>"
                           "<MovieClassNugget><MovieClassName>probemovie</MovieClassName></MovieClassNugget>"
                           "<MovieClassNugget/>"));
    EXPECT_EQ(other.classOverride, ReflectionProbe::ProbeContainer::StaticClass());
}

TEST(NuggetsTest, HitTestVideoCachingAndSoundKeys)
{
    // Thresholds follow the C prefixes: 0x7f is 127, and the leading zero makes 010 octal, so 8.
    // The unknown word Box gives kHitAll just as a missing key does, yet its threshold is still
    // read.
    const struct {
        const char* keys;
        uint32_t type;
        int32_t threshold;
    } hitTests[] = {
        {"", RHitTestTypeNugget::kHitAll, 0},
        {"<HitTest>NonAlpha</HitTest><Threshold>-5</Threshold>", RHitTestTypeNugget::kHitNonAlpha, -5},
        {"<HitTest>none</HitTest><Threshold>0x7f</Threshold>", RHitTestTypeNugget::kHitNone, 127},
        {"<HitTest>Box</HitTest><Threshold>010</Threshold>", RHitTestTypeNugget::kHitAll, 8},
    };
    for (const auto& c : hitTests) {
        const auto* nugget = Single<RHitTestTypeNugget>(std::string("<HitTestTypeNugget>") + c.keys + "</HitTestTypeNugget>");
        ASSERT_NE(nugget, nullptr) << c.keys;
        EXPECT_EQ(nugget->GetHitTestType(), c.type) << c.keys;
        EXPECT_EQ(nugget->GetThreshold(), c.threshold) << c.keys;
    }

    const auto* video = Single<RVideoNugget>("<VideoNugget><FileName>v.ogv</FileName><FileNameAlpha>a.ogv</FileNameAlpha>"
                                             "<AutoPlay>true</AutoPlay><Loop>True</Loop></VideoNugget>");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetFileName(), u"v.ogv");
    EXPECT_EQ(video->GetFileNameAlpha(), u"a.ogv");
    // These two flags take the exact lower-case word, so AutoPlay is set by true while Loop stays
    // off with True.
    EXPECT_TRUE(video->GetAutoPlay());
    EXPECT_FALSE(video->GetLoop());

    // Unlike the video flags, this key accepts its word in any case, but the digit 1 does not
    // count as true.
    EXPECT_EQ(Single<RImageCachingNugget>("<ImageCachingNugget><UseCacheTga>TRUE</UseCacheTga></ImageCachingNugget>")->GetUseCacheTga(), 1u);
    EXPECT_EQ(Single<RImageCachingNugget>("<ImageCachingNugget><UseCacheTga>1</UseCacheTga></ImageCachingNugget>")->GetUseCacheTga(), 0u);

    const auto* sound = Single<RSoundEffectNugget>("<SoundEffectNugget><EventName>Over</EventName></SoundEffectNugget>");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetEventName(), u"Over");
    EXPECT_TRUE(sound->GetSoundName().IsEmpty());
}

TEST(NuggetsTest, TheFirstSoundNuggetOfAnEventIsFoundIgnoringCase)
{
    LoadedList list;
    ASSERT_TRUE(list.Load("<MaterialNugget/>"
                          "<SoundEffectNugget><EventName>Click</EventName><SoundName>first</SoundName></SoundEffectNugget>"
                          "<SoundEffectNugget><EventName>Over</EventName><SoundName>over</SoundName></SoundEffectNugget>"
                          "<SoundEffectNugget><EventName>CLICK</EventName><SoundName>second</SoundName></SoundEffectNugget>"));
    // Matches Click at index 1, ahead of CLICK at index 3; the material nugget in front is stepped
    // over.
    const RSoundEffectNugget* click = FindSoundEffectNugget(list.nuggets, u"click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetSoundName(), u"first");
    ASSERT_NE(FindSoundEffectNugget(list.nuggets, u"Over"), nullptr);
    EXPECT_EQ(FindSoundEffectNugget(list.nuggets, u"Over")->GetSoundName(), u"over");
    EXPECT_EQ(FindSoundEffectNugget(list.nuggets, u"Out"), nullptr);
    EXPECT_EQ(FindSoundEffectNugget(list.nuggets, u""), nullptr);
}

TEST(NuggetsTest, EffectKeysAndTheStartDelayDrawnOnceAtLoad)
{
    const auto* plain = Single<REffectNugget>("<EffectNugget><EffectName>kvr3_sparkle</EffectName><AutoPlay>True</AutoPlay>"
                                              "<EffectX>12.5</EffectX><EffectY>-3</EffectY><SkipFrames>0x10</SkipFrames>"
                                              "</EffectNugget>");
    ASSERT_NE(plain, nullptr);
    // With no InstanceName the effect name serves for both. True with a capital leaves AutoPlay
    // off, 0x10 is read as 16, and without RandomStart the delay is 0.
    EXPECT_EQ(plain->GetEffectName(), u"kvr3_sparkle");
    EXPECT_EQ(plain->GetInstanceName(), u"kvr3_sparkle");
    EXPECT_FALSE(plain->GetAutoPlay());
    EXPECT_FLOAT_EQ(plain->GetEffectX(), 12.5f);
    EXPECT_FLOAT_EQ(plain->GetEffectY(), -3.0f);
    EXPECT_EQ(plain->GetSkipFrames(), 16);
    EXPECT_FLOAT_EQ(plain->GetStartDelay(), 0.0f);

    const std::string delayed = "<EffectNugget><EffectName>e</EffectName><InstanceName>glow</InstanceName>"
                                "<AutoPlay>true</AutoPlay><RandomStart>2</RandomStart></EffectNugget>";
    // The load draws from this generator, so the seeding has to come right before it: another draw
    // in between would shift the sequence away from the reference below.
    GetThreadRandom().Seed(MersenneTwister::kDefaultSeed);
    LoadedList first;
    const REffectNugget* nugget = Single<REffectNugget>(delayed, first);
    ASSERT_NE(nugget, nullptr);
    EXPECT_EQ(nugget->GetInstanceName(), u"glow");
    EXPECT_TRUE(nugget->GetAutoPlay());
    const float delay = nugget->GetStartDelay();
    EXPECT_GT(delay, 0.0f);
    EXPECT_LT(delay, 2.0f);
    // The delay is the draw scaled into [0, 2): the same seed gives the same delay.
    MersenneTwister reference;
    reference.Seed(MersenneTwister::kDefaultSeed);
    // The 2.0 is the RandomStart of the markup. A draw is below 4294967296, so a draw of
    // 2147483648, for example, would give a delay of 1.
    EXPECT_FLOAT_EQ(delay, static_cast<float>(2.0 * reference.Next() / 4294967296.0));
    // Reading again gives the same number, so the getter makes no new draw.
    EXPECT_FLOAT_EQ(nugget->GetStartDelay(), delay);

    // A negative RandomStart gives no delay, not a negative one.
    EXPECT_FLOAT_EQ(Single<REffectNugget>("<EffectNugget><RandomStart>-1</RandomStart></EffectNugget>")->GetStartDelay(), 0.0f);
}
