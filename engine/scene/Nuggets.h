#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/String.h"

namespace KavellEngine {

class Instance_Base;
class XmlNode;

// A small record that data attaches to a definition or to one timeline entry in a package's
// "libraries_meta.xml". Nuggets are made by class name, so every nugget class is reflected.
class RNuggetBase : public RObject {
    KAVELL_DECLARE_CLASS(RNuggetBase)

    // The class that instances of the owner must have, or null.
    virtual RInstanceClass* GetMovieClass() const { return nullptr; }
    // Reads the nugget's keys: child elements of the nugget element whose text is the value.
    virtual bool Load(const XmlNode& element);
    virtual void OnInstanceCreated(Instance_Base* instance);
    virtual void OnInstanceInitialised(Instance_Base* instance);
};

using NuggetList = std::vector<std::unique_ptr<RNuggetBase>>;

// Appends a nugget for every child element named after a nugget class without its leading "R";
// unknown names are skipped. Then the owner's class override becomes the first movie class of
// the whole list, and stays as it was when no nugget has one. False only for a null element.
bool LoadNuggetList(NuggetList& nuggets, RInstanceClass*& classOverride, const XmlNode* element);
void ApplyNuggetsOnCreated(const NuggetList& nuggets, Instance_Base* instance);
void ApplyNuggetsOnInitialised(const NuggetList& nuggets, Instance_Base* instance);
void ClearNuggetList(NuggetList& nuggets);

// The material word of the instances: a blend mode in the low 16 bits and the masking flags.
class RMaterialNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RMaterialNugget)

    static constexpr uint32_t kMaskedIn = 0x10000;
    static constexpr uint32_t kMaskClear = 0x20000;
    static constexpr uint32_t kMaskedOut = 0x40000;
    static constexpr uint32_t kNotInherited = 0x80000;

    bool Load(const XmlNode& element) override;
    // Gives the instance the material word.
    void OnInstanceCreated(Instance_Base* instance) override;
    uint32_t GetMaterial() const { return m_Material; }

private:
    uint32_t m_Material = 1;
};

// Imposes the class of the instances made from its owner.
class RMovieClassNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RMovieClassNugget)

    RInstanceClass* GetMovieClass() const override { return m_Class; }
    // True when the named class exists and is an instance class.
    bool Load(const XmlNode& element) override;

private:
    RInstanceClass* m_Class = nullptr;
};

// How an image answers hit tests: 0 its whole box, 1 where its alpha is above the threshold,
// 2 never.
class RHitTestTypeNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RHitTestTypeNugget)

    static constexpr uint32_t kHitAll = 0;
    static constexpr uint32_t kHitNonAlpha = 1;
    static constexpr uint32_t kHitNone = 2;

    bool Load(const XmlNode& element) override;
    // Sets the rule and threshold of an image; other instances are left alone.
    void OnInstanceCreated(Instance_Base* instance) override;
    uint32_t GetHitTestType() const { return m_HitTestType; }
    int32_t GetThreshold() const { return m_Threshold; }

private:
    uint32_t m_HitTestType = kHitAll;
    int32_t m_Threshold = 0;
};

// A video shown by an image, with an optional second video for its alpha.
class RVideoNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RVideoNugget)

    bool Load(const XmlNode& element) override;
    // Gives an image a new video of the files, started when it plays by itself.
    void OnInstanceCreated(Instance_Base* instance) override;
    const String& GetFileName() const { return m_FileName; }
    const String& GetFileNameAlpha() const { return m_FileNameAlpha; }
    bool GetAutoPlay() const { return m_AutoPlay; }
    bool GetLoop() const { return m_Loop; }

private:
    String m_FileName;
    String m_FileNameAlpha;
    bool m_AutoPlay = false;
    bool m_Loop = false;
};

// Accepted by name for the data that names it; nothing reads its flag.
class RImageCachingNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RImageCachingNugget)

    bool Load(const XmlNode& element) override;
    uint32_t GetUseCacheTga() const { return m_UseCacheTga; }

private:
    uint32_t m_UseCacheTga = 0;
};

// A particle effect spawned in each movie made from its owner.
class REffectNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(REffectNugget)

    // The random start delay is drawn here, once, so every instance of the owner shares it.
    bool Load(const XmlNode& element) override;
    // Spawns the effect in a movie, waiting or started, and runs it ahead by the skipped frames.
    void OnInstanceInitialised(Instance_Base* instance) override;
    const String& GetEffectName() const { return m_EffectName; }
    const String& GetInstanceName() const { return m_InstanceName; }
    bool GetAutoPlay() const { return m_AutoPlay; }
    float GetEffectX() const { return m_EffectX; }
    float GetEffectY() const { return m_EffectY; }
    float GetStartDelay() const { return m_StartDelay; }
    int32_t GetSkipFrames() const { return m_SkipFrames; }

private:
    String m_EffectName;
    String m_InstanceName;
    bool m_AutoPlay = false;
    float m_EffectX = 0.0f;
    float m_EffectY = 0.0f;
    float m_StartDelay = 0.0f;
    int32_t m_SkipFrames = 0;
};

// The sound played for a named UI event of the instances made from its owner.
class RSoundEffectNugget : public RNuggetBase {
    KAVELL_DECLARE_CLASS(RSoundEffectNugget)

    bool Load(const XmlNode& element) override;
    const String& GetEventName() const { return m_EventName; }
    const String& GetSoundName() const { return m_SoundName; }

private:
    String m_EventName;
    String m_SoundName;
};

// The first sound nugget of the list for the event, whose name is compared ignoring case.
const RSoundEffectNugget* FindSoundEffectNugget(const NuggetList& nuggets, std::u16string_view eventName);

} // namespace KavellEngine
