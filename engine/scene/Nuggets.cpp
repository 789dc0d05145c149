/*
 * Turns the child elements of an XML node into small objects that adjust the instances made from
 * their owner. Loading finds a reflected class by element name, creates the object, lets it read
 * its keys and stores it in a list that owns it. The list is later run over an instance at two
 * moments, on creation for material, hit test and video, and on initialisation for particle
 * effects. Hooks that need a certain kind of instance test for it themselves, so one list can be
 * applied to any instance. Movie class and sound nuggets have no hook and are looked up in the
 * list instead.
 */
#include "engine/scene/Nuggets.h"

#include <iterator>

#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/IParticleEffects.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"

namespace KavellEngine {

namespace {

// A missing key reads as the empty string.
String Key(const XmlNode& element, const char16_t* name)
{
    String value;
    element.GetTextAt(value, String(name));
    return value;
}

// Case matters here: "True" reads as false, unlike in the function below.
bool KeyIsExactlyTrue(const XmlNode& element, const char16_t* name)
{
    return Key(element, name) == u"true";
}

bool KeyIsTrueIgnoringCase(const XmlNode& element, const char16_t* name)
{
    return EqualsNoCase(Key(element, name).View(), u"true");
}

} // namespace

// A new nugget class needs its line here with its parent, since loading finds it by name and then
// checks that it descends from RNuggetBase.
KAVELL_IMPLEMENT_BASE_CLASS(RNuggetBase, RObject)
KAVELL_IMPLEMENT_CLASS(RMaterialNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(RMovieClassNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(RHitTestTypeNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(RVideoNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(RImageCachingNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(REffectNugget, RNuggetBase)
KAVELL_IMPLEMENT_CLASS(RSoundEffectNugget, RNuggetBase)

bool RNuggetBase::Load(const XmlNode&)
{
    return true;
}

void RNuggetBase::OnInstanceCreated(Instance_Base*) {}

void RNuggetBase::OnInstanceInitialised(Instance_Base*) {}

bool LoadNuggetList(NuggetList& nuggets, RInstanceClass*& classOverride, const XmlNode* element)
{
    if (!element) {
        return false;
    }
    for (const std::unique_ptr<XmlNode>& child : element->GetChildren()) {
        // An element named MaterialNugget looks up RMaterialNugget.
        const RClass* record = RClass::FindByName("R" + WideToUtf8(child->GetName().View()));
        // Data may name any class: only a nugget class's factory is called.
        if (!record || !record->IsSubclassOf(RNuggetBase::StaticClass())) {
            continue;
        }
        // The unique_ptr owns the object until the cast has succeeded, so one that is no nugget is
        // destroyed on continue.
        std::unique_ptr<RObject> object(record->CreateObject());
        RNuggetBase* nugget = ReflectedCast<RNuggetBase>(object.get());
        if (!nugget) {
            continue;
        }
        object.release();
        // The result of Load is ignored: a movie class nugget whose class was not found stays in
        // the list with a null class, and the search below passes over it.
        nugget->Load(*child);
        nuggets.emplace_back(nugget);
    }
    for (const std::unique_ptr<RNuggetBase>& nugget : nuggets) {
        if (RInstanceClass* movieClass = nugget->GetMovieClass()) {
            classOverride = movieClass;
            break;
        }
    }
    return true;
}

// Nuggets run in list order, so when two of them set the same property the later one wins.
void ApplyNuggetsOnCreated(const NuggetList& nuggets, Instance_Base* instance)
{
    for (const std::unique_ptr<RNuggetBase>& nugget : nuggets) {
        nugget->OnInstanceCreated(instance);
    }
}

// For a child placed by the timeline this runs after its script object exists and, for a movie,
// after its first frame was applied.
void ApplyNuggetsOnInitialised(const NuggetList& nuggets, Instance_Base* instance)
{
    for (const std::unique_ptr<RNuggetBase>& nugget : nuggets) {
        nugget->OnInstanceInitialised(instance);
    }
}

void ClearNuggetList(NuggetList& nuggets)
{
    nuggets.clear();
}

// The list keeps ownership, so the pointer is good only while the nugget stays in it. Null means
// that no sound is tied to the event.
const RSoundEffectNugget* FindSoundEffectNugget(const NuggetList& nuggets, std::u16string_view eventName)
{
    for (const std::unique_ptr<RNuggetBase>& nugget : nuggets) {
        const auto* sound = ReflectedCast<RSoundEffectNugget>(nugget.get());
        if (sound && EqualsNoCase(sound->GetEventName().View(), eventName)) {
            return sound;
        }
    }
    return nullptr;
}

bool RMaterialNugget::Load(const XmlNode& element)
{
    // The position in this table is the stored blend mode, so the order must not change. A missing
    // or unknown name leaves 1, the place of Alpha.
    static const char16_t* const kBlendModes[] = {u"NoBlend", u"Alpha", u"Additive", u"NoTexture", u"MaskLayer", u"Debug"};
    m_Material = 1;
    const String material = Key(element, u"Material");
    for (uint32_t mode = 0; mode < std::size(kBlendModes); ++mode) {
        if (EqualsNoCase(material.View(), kBlendModes[mode])) {
            m_Material = mode;
            break;
        }
    }
    const String masking = Key(element, u"Masking");
    if (EqualsNoCase(masking.View(), u"MaskedIn")) {
        m_Material |= kMaskedIn;
    } else if (EqualsNoCase(masking.View(), u"MaskedOut")) {
        m_Material |= kMaskedOut;
    }
    if (KeyIsTrueIgnoringCase(element, u"MaskClear")) {
        m_Material |= kMaskClear;
    }
    // Set on each loaded material, whatever its keys. Additive with MaskedIn and MaskClear gives
    // 0x2 + 0x10000 + 0x20000 + 0x80000 = 0xB0002.
    m_Material |= kNotInherited;
    return true;
}

void RMaterialNugget::OnInstanceCreated(Instance_Base* instance)
{
    if (instance) {
        instance->SetMaterial(m_Material);
    }
}

bool RMovieClassNugget::Load(const XmlNode& element)
{
    m_Class = nullptr;
    const String name = Key(element, u"MovieClassName");
    if (!name.IsEmpty()) {
        // The name is looked up as written, with no "R" put in front as LoadNuggetList does for
        // elements. An unknown class leaves m_Class null, which means no override.
        m_Class = CastToRInstanceClass(RClass::FindByName(WideToUtf8(name.View())));
    }
    return m_Class != nullptr;
}

bool RHitTestTypeNugget::Load(const XmlNode& element)
{
    const String type = Key(element, u"HitTest");
    if (EqualsNoCase(type.View(), u"NonAlpha")) {
        m_HitTestType = kHitNonAlpha;
    } else if (EqualsNoCase(type.View(), u"None")) {
        m_HitTestType = kHitNone;
    } else {
        // A missing or unknown rule falls back to testing the whole box.
        m_HitTestType = kHitAll;
    }
    m_Threshold = ParseInt(Key(element, u"Threshold").View());
    return true;
}

void RHitTestTypeNugget::OnInstanceCreated(Instance_Base* instance)
{
    if (Instance_Image* image = ReflectedCast<Instance_Image>(instance)) {
        image->SetHitTestType(m_HitTestType);
        image->SetAlphaThreshold(static_cast<uint32_t>(m_Threshold));
    }
}

bool RVideoNugget::Load(const XmlNode& element)
{
    m_FileName = Key(element, u"FileName");
    m_FileNameAlpha = Key(element, u"FileNameAlpha");
    m_AutoPlay = KeyIsExactlyTrue(element, u"AutoPlay");
    m_Loop = KeyIsExactlyTrue(element, u"Loop");
    return true;
}

bool RImageCachingNugget::Load(const XmlNode& element)
{
    m_UseCacheTga = KeyIsTrueIgnoringCase(element, u"UseCacheTga") ? 1 : 0;
    return true;
}

bool REffectNugget::Load(const XmlNode& element)
{
    m_EffectName = Key(element, u"EffectName");
    m_InstanceName = Key(element, u"InstanceName");
    // Without a name of its own the spawned instance takes the effect's name.
    if (m_InstanceName.IsEmpty()) {
        m_InstanceName = m_EffectName;
    }
    m_AutoPlay = KeyIsExactlyTrue(element, u"AutoPlay");
    m_EffectX = ParseFloat(Key(element, u"EffectX").View());
    m_EffectY = ParseFloat(Key(element, u"EffectY").View());
    m_SkipFrames = ParseInt(Key(element, u"SkipFrames").View());
    const float randomStart = ParseFloat(Key(element, u"RandomStart").View());
    m_StartDelay = 0.0f;
    if (randomStart > 0.0f) {
        // Dividing by 2 to the power 32 turns a 32-bit draw into a fraction from 0 to 1: with
        // RandomStart 2, a draw of 2147483648 gives a delay of 1. A RandomStart of zero or less
        // draws no number and leaves the delay at 0.
        const double fraction = static_cast<double>(GetThreadRandom().Next()) / 4294967296.0;
        m_StartDelay = static_cast<float>(randomStart * fraction);
    }
    return true;
}

bool RSoundEffectNugget::Load(const XmlNode& element)
{
    m_EventName = Key(element, u"EventName");
    m_SoundName = Key(element, u"SoundName");
    return true;
}

void REffectNugget::OnInstanceInitialised(Instance_Base* instance)
{
    auto* movie = ReflectedCast<Instance_Movie>(instance);
    // The chain of null tests makes this do nothing for an instance that is not a movie, a movie
    // without a host, or a host without particle effects.
    IInstanceTreeHost* host = movie ? movie->GetHost() : nullptr;
    IParticleEffects* effects = host ? host->GetParticleEffects() : nullptr;
    if (!effects) {
        return;
    }
    const WeakHandle handle = movie->SpawnParticleEffect(m_EffectName, m_InstanceName, m_EffectX, m_EffectY);
    Instance_Base* effect = handle.GetAs<Instance_Base>();
    if (!effect) {
        return;
    }
    // Waiting takes precedence: without AutoPlay the start delay is not used.
    if (!m_AutoPlay) {
        effects->SetEffectWaiting(*effect, true);
    } else if (m_StartDelay > 0.0f) {
        effects->StartEffectAfterDelay(*effect, m_StartDelay);
    }
    // The frames skipped only advance the effect; its end is the movie's update's to handle.
    for (int32_t frame = 0; frame < m_SkipFrames && handle.IsValid(); ++frame) {
        effects->StepEffectInstance(*effect, 1.0f / 60.0f);
    }
}

void RVideoNugget::OnInstanceCreated(Instance_Base* instance)
{
    auto* image = ReflectedCast<Instance_Image>(instance);
    if (!image) {
        return;
    }
    AttachVideoToInstance(*image, m_FileName, m_FileNameAlpha);
    // The source is tested because attaching may leave the image without one. Without AutoPlay the
    // video is attached but not opened here.
    if (m_AutoPlay && image->GetVideoSource()) {
        image->GetVideoSource()->Open(m_Loop);
    }
}

} // namespace KavellEngine
